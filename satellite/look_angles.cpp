#include "satellite/look_angles.h"

#include <cmath>
#include <limits>

#include "console/text.h"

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

}  // namespace

std::string angle_text(Single angle) {
    std::string text = number_string(angle);
    if (text.find("E-") != std::string::npos) text = plain_decimal(text);
    return left_string(text, angle_text_length);
}

void compute_look_angles(LookAngleVariables& v) {
    const Extended latitude = v.site_latitude;
    const Extended per_radian = v.degrees_per_radian;

    // 1. Positive when the satellite lies west of the site.
    v.longitude_difference = store(Extended(v.satellite_longitude) / per_radian - Extended(v.site_longitude));
    const Extended difference = v.longitude_difference;

    // 2, 3. The bearing from due south, positive towards the west, with no quadrant
    // correction. On the equator (a zero sine) the bearing is a right angle towards the
    // satellite's side, the value the formula tends to as the latitude nears 0.
    v.azimuth_offset = store(arctangent_argument(std::tan(difference), std::sin(latitude)));
    v.azimuth_offset = store(std::atan(Extended(v.azimuth_offset)));
    const Extended offset = v.azimuth_offset;

    // 4, 5.
    v.azimuth_radians = store(Extended(180) / per_radian + offset);
    v.true_azimuth = store(per_radian * Extended(v.azimuth_radians));

    // 6. The divisor is the quotient of the two sines, which carries the sign that turns
    // the elevation over for a southern site or a satellite beyond 90 degrees of
    // longitude. A satellite on the site's own meridian makes it 0 / 0; its value there
    // is the limit as the difference nears 0, the sine of the latitude.
    const Extended offset_sine = std::sin(offset);
    const Extended divisor = offset_sine == 0 ? std::sin(latitude) : std::sin(difference) / offset_sine;
    const Extended numerator = std::cos(latitude) * std::cos(difference) - Extended(earth_to_orbit_radius);
    v.elevation_tangent = store(arctangent_argument(numerator, divisor));

    // 7, 8. The declination is added as entered: east increases the azimuth.
    v.elevation_angle = store(per_radian * std::atan(Extended(v.elevation_tangent)));
    v.magnetic_azimuth = store(Extended(v.magnetic_declination) + Extended(v.true_azimuth));

    // 9.
    v.elevation_text = angle_text(v.elevation_angle);
    v.true_azimuth_text = angle_text(v.true_azimuth);
    v.magnetic_azimuth_text = angle_text(v.magnetic_azimuth);
}

}  // namespace zenola::satellite
