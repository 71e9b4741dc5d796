// The look angles checked against two other computations: the calculator's arithmetic as
// it stood before the southern sites, the satellites beyond a quarter turn of longitude
// and the compass bearing were put right, over the sites it always served well; and the
// geometry of earth-centred vectors, over sites everywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "console/control/number_operations.h"
#include "satellite/catalogue.h"
#include "satellite/look_angles.h"
#include "satellite/test_sites.h"

namespace zenola::satellite {
namespace {

using test_sites::Dms;
using test_sites::look_at;
using test_sites::site;

std::vector<Single> every_catalogue_longitude() {
    std::vector<Single> longitudes;
    for (const CatalogueEntry& entry : c_band_catalogue) longitudes.push_back(entry.satellite_longitude);
    for (const CatalogueEntry& entry : ku_band_catalogue) longitudes.push_back(entry.satellite_longitude);
    return longitudes;
}

// The earlier arithmetic, kept whole as the reference: every step stored as a single,
// no quadrant correction, and the sign of the elevation's divisor left as it fell.
namespace earlier {

Extended arctangent_argument(Extended numerator, Extended divisor) {
    constexpr Extended largest = std::numeric_limits<Single>::max();
    if (numerator == 0) return 0;
    const bool negative = std::signbit(numerator) != std::signbit(divisor);
    if (divisor == 0 || std::fabs(numerator) > largest * std::fabs(divisor)) {
        return negative ? -largest : largest;
    }
    return numerator / divisor;
}

struct Texts {
    std::string elevation, true_azimuth;
};

Texts look_angle_texts(const LookAngleVariables& v) {
    const Extended latitude = v.site_latitude;
    const Extended per_radian = v.degrees_per_radian;
    const Extended difference = store(Extended(v.satellite_longitude) / per_radian - Extended(v.site_longitude));
    Single offset = store(arctangent_argument(std::tan(difference), std::sin(latitude)));
    offset = store(std::atan(Extended(offset)));
    const Single azimuth_radians = store(Extended(180) / per_radian + Extended(offset));
    const Single true_azimuth = store(per_radian * Extended(azimuth_radians));
    const Extended offset_sine = std::sin(Extended(offset));
    const Extended divisor = offset_sine == 0 ? std::sin(latitude) : std::sin(difference) / offset_sine;
    const Extended numerator = std::cos(latitude) * std::cos(difference) - Extended(earth_to_orbit_radius);
    const Single elevation_tangent = store(arctangent_argument(numerator, divisor));
    const Single elevation = store(per_radian * std::atan(Extended(elevation_tangent)));
    return {angle_text(elevation), angle_text(true_azimuth)};
}

}  // namespace earlier

// Degrees of longitude between two west longitudes, in [-180, 180).
double longitude_apart(double from, double to) { return std::remainder(to - from, 360.0); }

TEST(LookAnglesAgainstTheEarlierArithmetic, NorthernSitesWithinAQuarterTurnShowTheSameTexts) {
    // Whole degrees with the entered minutes and seconds varied; the 0.11 second keeps
    // every site a hair off the whole degree (north, and west or for an east longitude
    // east), so satellites 90 degrees away fall on one side, the one the site gives.
    int compared = 0;
    for (int latitude = 0; latitude <= 89; ++latitude) {
        for (int longitude = -40; longitude <= 250; ++longitude) {
            const Dms north{Single(latitude), Single(latitude * 7 % 60), Single((longitude + 40) * 13 % 60)};
            const LookAngleVariables at = site(north, {Single(longitude), 0, 0}, 0);
            for (Single satellite : every_catalogue_longitude()) {
                const double apart = longitude_apart(double(at.site_longitude) * at.degrees_per_radian, satellite);
                if (std::fabs(apart) >= 90) continue;
                const LookAngleVariables v = look_at(at, satellite);
                const earlier::Texts reference = earlier::look_angle_texts(v);
                ASSERT_EQ(v.elevation_text, reference.elevation)
                    << "latitude " << latitude << " longitude " << longitude << " satellite " << satellite;
                ASSERT_EQ(v.true_azimuth_text, reference.true_azimuth)
                    << "latitude " << latitude << " longitude " << longitude << " satellite " << satellite;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 400000);
}

struct Vector {
    double x, y, z;
};
Vector operator-(Vector a, Vector b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector operator*(double k, Vector a) { return {k * a.x, k * a.y, k * a.z}; }
double dot(Vector a, Vector b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Look {
    double elevation, azimuth;  // degrees; the azimuth clockwise from north in [0, 360)
    double central_angle;       // degrees between the site and the point under the satellite
};

// Earth-centred axes: x through longitude 0 on the equator, y through 90 east, z through
// the north pole, lengths in orbit radii. The look vector from the site to the satellite
// is projected on the site's east, north and up.
Look look_by_vectors(double latitude, double west_longitude, double satellite_west_longitude) {
    const double east = -west_longitude;
    const double satellite_east = -satellite_west_longitude;
    const Vector up{std::cos(latitude) * std::cos(east), std::cos(latitude) * std::sin(east), std::sin(latitude)};
    const Vector towards_east{-std::sin(east), std::cos(east), 0};
    const Vector towards_north{-std::sin(latitude) * std::cos(east), -std::sin(latitude) * std::sin(east),
                               std::cos(latitude)};
    const Vector satellite{std::cos(satellite_east), std::sin(satellite_east), 0};
    const Vector look = satellite - earth_to_orbit_radius * up;
    const double e = dot(look, towards_east), n = dot(look, towards_north), u = dot(look, up);
    constexpr double degrees = 180 / 3.14159265358979323846;
    double azimuth = std::atan2(e, n) * degrees;
    if (azimuth < 0) azimuth += 360;
    return {std::atan2(u, std::hypot(e, n)) * degrees, azimuth, std::acos(dot(satellite, up)) * degrees};
}

// Degrees between two directions, the short way round.
double bearing_apart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

double shown(const std::string& text) { return std::stod(text); }

TEST(LookAnglesAgainstVectors, EverySiteAndSatelliteWithinTwoHundredthsOfADegree) {
    const Single declinations[] = {0, -4, 15, -20.5f, 3.2f, 179};
    int declination_at = 0;
    for (int latitude = -80; latitude <= 80; latitude += 5) {
        for (int longitude = -180; longitude < 180; longitude += 7) {
            const Single declination = declinations[declination_at++ % std::size(declinations)];
            const LookAngleVariables at = site({Single(latitude), 0, 0}, {Single(longitude), 30, 0}, declination);
            for (Single satellite : every_catalogue_longitude()) {
                SCOPED_TRACE(::testing::Message() << "latitude " << latitude << " longitude " << longitude
                                                << " satellite " << satellite << " declination " << declination);
                const LookAngleVariables v = look_at(at, satellite);
                const Look want = look_by_vectors(v.site_latitude, v.site_longitude,
                                                  double(satellite) / v.degrees_per_radian);
                EXPECT_NEAR(shown(v.elevation_text), want.elevation, 0.02);
                if (std::fabs(want.elevation) > 1e-4) {
                    EXPECT_EQ(v.elevation_angle < 0, want.elevation < 0);
                }
                for (Single azimuth : {v.true_azimuth, v.magnetic_azimuth}) {
                    EXPECT_GE(azimuth, 0);
                    EXPECT_LT(azimuth, 360);
                }
                // Straight overhead or underfoot the bearing is no direction at all, and
                // the single the longitude difference is held in cannot tell one.
                if (want.central_angle < 0.01 || want.central_angle > 179.99) continue;
                EXPECT_LE(bearing_apart(shown(v.true_azimuth_text), want.azimuth), 0.02);
                EXPECT_LE(bearing_apart(shown(v.magnetic_azimuth_text), want.azimuth - declination), 0.02);
            }
        }
    }
}

TEST(LookAnglesAgainstVectors, ASiteMirroredAcrossTheEquatorMirrorsTheAzimuth) {
    for (int latitude = 5; latitude <= 80; latitude += 5) {
        for (int longitude = -180; longitude < 180; longitude += 11) {
            const LookAngleVariables north = site({Single(latitude), 0, 0}, {Single(longitude), 0, 0}, 0);
            LookAngleVariables south = north;
            south.site_latitude = -north.site_latitude;
            for (Single satellite : every_catalogue_longitude()) {
                SCOPED_TRACE(::testing::Message() << "latitude " << latitude << " longitude " << longitude
                                                << " satellite " << satellite);
                const LookAngleVariables seen_north = look_at(north, satellite);
                const LookAngleVariables seen_south = look_at(south, satellite);
                EXPECT_NEAR(seen_south.elevation_angle, seen_north.elevation_angle, 1e-4);
                EXPECT_LE(bearing_apart(seen_south.true_azimuth, 180 - seen_north.true_azimuth), 1e-4);
            }
        }
    }
}

}  // namespace
}  // namespace zenola::satellite
