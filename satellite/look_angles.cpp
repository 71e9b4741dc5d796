#include "satellite/look_angles.h"

#include <cmath>
#include <limits>

#include "console/control/number_operations.h"
#include "console/control/text.h"

namespace zenola::satellite {
namespace {

constexpr int angle_text_length = 7;

// A quotient that feeds an arctangent. A zero divisor or a quotient beyond the range of
// a single would end the program; the arctangent of the largest single is already the
// right angle it tends to, so such a quotient is held as the largest single of its sign.
// 0 / 0 is held as 0.
Extended arctangent_argument(Extended numerator, Extended divisor) {
    constexpr Extended largest = std::numeric_limits<Single>::max();
    if (numerator == 0) return 0;
    const bool negative = std::signbit(numerator) != std::signbit(divisor);
    if (divisor == 0 || std::fabs(numerator) > largest * std::fabs(divisor)) {
        return negative ? -largest : largest;
    }
    return numerator / divisor;
}

// Writes digits d1.d2...E-0nn of a small number's free format as .0...0d1d2..., keeping
// the sign place in front.
std::string plain_decimal(const std::string& exponent_form) {
    const auto exponent_at = exponent_form.find("E-");
    const int exponent = std::stoi(exponent_form.substr(exponent_at + 2));
    std::string digits;
    for (std::size_t at = 1; at < exponent_at; ++at) {
        if (exponent_form[at] != '.') digits += exponent_form[at];
    }
    return exponent_form.substr(0, 1) + "." + std::string(static_cast<std::size_t>(exponent - 1), '0') + digits;
}

// The two-argument arctangent of a bearing's westward and southward components, in
// (-pi, pi], from the principal value of the arctangent of their quotient: that value
// stands while the southward component is positive (a site north of the equator, a
// satellite less than a quarter turn of longitude away) and is turned half a turn when
// it is negative.
Single bearing_in_quadrant(Single principal, Extended westward, Extended southward, Extended half_turn) {
    if (southward > 0) return principal;
    // On the equator the quotient was held at the largest single and the bearing is a
    // right angle, towards the satellite's side.
    if (southward == 0) return std::copysign(principal, westward);
    return store(Extended(principal) + std::copysign(half_turn, westward));
}

// An angle in degrees brought into [0, 360). A negative angle so small that adding a full
// turn rounds to 360 is 0.
Single within_full_turn(Single degrees) {
    Extended reduced = std::fmod(Extended(degrees), Extended(360));
    if (reduced < 0) reduced += 360;
    const Single stored = store(reduced);
    return stored == 360 ? 0 : stored + 0.0f;  // + 0 turns a negative zero positive
}

}  // namespace

std::string angle_text(Single angle) {
    std::string text = number_string(angle);
    if (text.find("E-") != std::string::npos) text = plain_decimal(text);
    return left_string(text, angle_text_length);
}

void compute_look_angles(LookAngleVariables& v) {
    const Extended latitude = v.site_latitude;
    const Extended per_radian = v.degrees_per_radian;
    const Extended half_turn = Extended(180) / per_radian;

    // 1. Positive when the satellite lies west of the site.
    v.longitude_difference = store(Extended(v.satellite_longitude) / per_radian - Extended(v.site_longitude));
    const Extended difference = v.longitude_difference;

    // 2, 3. The bearing from due south, positive towards the west. Seen from the site, the
    // satellite lies sin(difference) towards the west and sin(latitude) * cos(difference)
    // towards the south; the arctangent of tan(difference) / sin(latitude) is their
    // angle's principal value, which the signs then put into its quadrant. On the equator
    // (a zero sine) the quotient is held at the largest single, a right angle.
    v.azimuth_offset = store(arctangent_argument(std::tan(difference), std::sin(latitude)));
    const Single principal_offset = store(std::atan(Extended(v.azimuth_offset)));
    v.azimuth_offset = bearing_in_quadrant(principal_offset, std::sin(difference),
                                           std::sin(latitude) * std::cos(difference), half_turn);
    const Extended offset = v.azimuth_offset;

    // 4, 5. Clockwise from true north.
    v.azimuth_radians = store(half_turn + offset);
    v.true_azimuth = within_full_turn(store(per_radian * Extended(v.azimuth_radians)));

    // 6. The tangent of the elevation: the satellite's height above the site's horizon
    // plane, cos(latitude) * cos(difference) - 0.151256, over its distance along it, the
    // sine of the central angle between the site and the point under the satellite. That
    // sine is the quotient of the sines of the difference and of the principal offset,
    // less the quotient's sign, which tells only the half of the sky; the principal offset
    // keeps it exact for a satellite nearly opposite the site. On the site's own meridian
    // the quotient is 0 / 0 and takes its limit, the sine of the latitude.
    const Extended principal_sine = std::sin(Extended(principal_offset));
    const Extended divisor = principal_sine == 0 ? std::fabs(std::sin(latitude))
                                                 : std::fabs(std::sin(difference) / principal_sine);
    const Extended numerator = std::cos(latitude) * std::cos(difference) - Extended(earth_to_orbit_radius);
    v.elevation_tangent = store(arctangent_argument(numerator, divisor));

    // 7, 8. A compass bearing is the true one less an east declination.
    v.elevation_angle = store(per_radian * std::atan(Extended(v.elevation_tangent)));
    v.magnetic_azimuth = within_full_turn(store(Extended(v.true_azimuth) - Extended(v.magnetic_declination)));

    // 9.
    v.elevation_text = angle_text(v.elevation_angle);
    v.true_azimuth_text = angle_text(v.true_azimuth);
    v.magnetic_azimuth_text = angle_text(v.magnetic_azimuth);
}

}  // namespace zenola::satellite
