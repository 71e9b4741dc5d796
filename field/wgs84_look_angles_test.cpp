// Look angles and LNB skew on WGS84 against a computation of the test's own: the site and
// the satellite as earth-centred vectors, the site's east, north and up written out, the
// skew as the angle between two planes through the look direction (the one holding the
// site's vertical and the one holding the earth's axis).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "field/wgs84_look_angles.h"

namespace zenola::field {
namespace {

using Vector = std::array<double, 3>;

constexpr double pi = std::numbers::pi;
constexpr double wgs84_a = 6378137.0, wgs84_f = 1 / 298.257223563;
constexpr double geostationary_orbit = 42164.1696e3;  // metres, as published for one sidereal day

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vector cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

struct Expected {
    double elevation, azimuth, skew;
};

Expected by_vectors(const Site& site, double satellite_longitude) {
    const double phi = site.latitude * pi / 180, lambda = site.longitude * pi / 180;
    const double e2 = wgs84_f * (2 - wgs84_f);
    const double n = wgs84_a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    const Vector position{(n + site.height) * std::cos(phi) * std::cos(lambda),
                          (n + site.height) * std::cos(phi) * std::sin(lambda),
                          (n * (1 - e2) + site.height) * std::sin(phi)};
    const Vector east{-std::sin(lambda), std::cos(lambda), 0};
    const Vector north{-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
    const Vector up{std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
    const double s = satellite_longitude * pi / 180;
    const Vector look{geostationary_orbit * std::cos(s) - position[0], geostationary_orbit * std::sin(s) - position[1],
                      -position[2]};
    const double e = dot(look, east), nn = dot(look, north), u = dot(look, up);
    Expected expected{};
    expected.elevation = std::atan2(u, std::hypot(e, nn)) * 180 / pi;
    expected.azimuth = std::fmod(std::atan2(e, nn) * 180 / pi + 360, 360);
    // The planes' normals; the angle from the first to the second about the look direction.
    const Vector vertical_plane = cross(look, up);
    const Vector polarisation_plane = cross(look, Vector{0, 0, 1});
    const double length = std::sqrt(dot(look, look));
    double skew = std::atan2(dot(cross(vertical_plane, polarisation_plane), look) / length,
                             dot(vertical_plane, polarisation_plane)) * 180 / pi;
    if (skew > 90) skew -= 180;
    if (skew <= -90) skew += 180;
    expected.skew = skew;
    return expected;
}

double azimuth_difference(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

struct Case {
    const char* place;
    Site site;
    double satellite;  // degrees east
};

// A case shows as its place in test listings and failures, not as its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.place; }

class SiteTable : public ::testing::TestWithParam<Case> {};

TEST_P(SiteTable, AgreesWithEarthCentredVectors) {
    const Case& c = GetParam();
    const LookAngles angles = LookAngleCalculator(c.site, EarthModel::wgs84).toward(c.satellite);
    const Expected expected = by_vectors(c.site, c.satellite);
    EXPECT_NEAR(angles.elevation, expected.elevation, 0.01) << c.place;
    EXPECT_LT(azimuth_difference(angles.azimuth, expected.azimuth), 0.01) << c.place << " " << angles.azimuth;
    EXPECT_LT(std::fabs(std::remainder(angles.skew - expected.skew, 180.0)), 0.05) << c.place << " " << angles.skew;
    EXPECT_GE(angles.azimuth, 0);
    EXPECT_LT(angles.azimuth, 360);
    EXPECT_GT(angles.skew, -90);
    EXPECT_LE(angles.skew, 90);
}

INSTANTIATE_TEST_SUITE_P(
    BothHemispheresBothSidesOfGreenwichAndTheDateLine, SiteTable,
    ::testing::Values(
        Case{"London, Astra 2 east of it", {51.5074, -0.1278, 0}, 28.2},
        Case{"London, a satellite west of Greenwich", {51.5074, -0.1278, 0}, -30},
        Case{"London, on its own meridian", {51.5074, -0.1278, 0}, -0.1278},
        Case{"Sydney, Optus east of it", {-33.8688, 151.2093, 0}, 156},
        Case{"Sydney, across the date line", {-33.8688, 151.2093, 0}, -170},
        Case{"Suva, west of the date line to one east of it", {-18.1416, 178.4419, 0}, -176},
        Case{"Honolulu, east of the date line to one west of it", {21.3069, -157.8583, 0}, 176},
        Case{"Buenos Aires", {-34.6037, -58.3816, 0}, -61},
        Case{"Nairobi, just south of the equator", {-1.2921, 36.8219, 0}, 36},
        Case{"on the equator, a satellite low in the east", {0, 10, 0}, 80},
        Case{"on the equator, a satellite nearly overhead", {0, 10, 0}, 10.5},
        Case{"Tromso, high in the north", {69.6492, 18.9553, 0}, -0.8},
        Case{"Longyearbyen, near the arc's last sight", {78.2232, 15.6267, 0}, 5},
        Case{"McMurdo, high in the south", {-77.846, 166.676, 0}, 170},
        Case{"Denver at 1,500 m", {39.7392, -104.9903, 1500}, -101},
        Case{"Denver at 1,500 m, a satellite low in the west", {39.7392, -104.9903, 1500}, -170},
        Case{"a satellite below the horizon", {45, 60, 0}, -143}),
    // Each case named by its place in words: letters and digits kept, the rest one underscore.
    [](const ::testing::TestParamInfo<Case>& info) {
        std::string name;
        for (const char* c = info.param.place; *c; ++c) {
            const bool keep = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9');
            if (keep) name += *c;
            else if (!name.empty() && name.back() != '_') name += '_';
        }
        while (!name.empty() && name.back() == '_') name.pop_back();
        return name;
    });

TEST(Skew, FollowsTheSatellitesSideAndTheSitesHemisphere) {
    // North of the equator a satellite east of the site's meridian has its polarisation
    // turned counter-clockwise (seen from behind the dish), one west of it clockwise; south
    // of the equator the other way round.
    const LookAngleCalculator london({51.5, 0, 0}, EarthModel::wgs84);
    EXPECT_LT(london.toward(28.2).skew, -15);
    EXPECT_GT(london.toward(-28.2).skew, 15);
    EXPECT_NEAR(london.toward(0).skew, 0, 1e-9);
    const LookAngleCalculator sydney({-33.9, 151.2, 0}, EarthModel::wgs84);
    EXPECT_GT(sydney.toward(170).skew, 15);
    EXPECT_LT(sydney.toward(130).skew, -15);
}

// The satellite tool's sphere: up along the radius, the orbit 1 / 0.151256 earth radii away,
// so that tan(elevation) = (cos(latitude) cos(difference) - 0.151256) / sin(central angle),
// the formula that tool uses.
TEST(SphereMode, IsTheToolsSphericalEarth) {
    struct SphereCase {
        double latitude, longitude, satellite;
    };
    for (const auto& c : {SphereCase{40, -90, -69}, SphereCase{-40, -90, -134}, SphereCase{40, -10, -143},
                          SphereCase{45, -60, -143}, SphereCase{10, 100, 120}}) {
        const LookAngles angles = LookAngleCalculator({c.latitude, c.longitude, 0}, EarthModel::sphere).toward(c.satellite);
        const double phi = c.latitude * pi / 180, difference = (c.satellite - c.longitude) * pi / 180;
        const double cos_central = std::cos(phi) * std::cos(difference);
        const double elevation =
            std::atan2(cos_central - 0.151256, std::sqrt(1 - cos_central * cos_central)) * 180 / pi;
        const double azimuth =
            std::fmod(std::atan2(std::sin(difference), -std::sin(phi) * std::cos(difference)) * 180 / pi + 360, 360);
        EXPECT_NEAR(angles.elevation, elevation, 1e-9) << c.latitude << " " << c.longitude << " " << c.satellite;
        EXPECT_LT(azimuth_difference(angles.azimuth, azimuth), 1e-9) << c.latitude << " " << c.satellite;
    }
}

TEST(GeostationaryOrbit, IsOneSiderealDayRound) {
    EXPECT_NEAR(geostationary_radius(), 42164.17e3, 1.0);
}

TEST(MagneticAzimuth, IsTheTrueOneLessAnEastDeclinationWithinAFullTurn) {
    struct Row {
        double true_azimuth, declination, magnetic;
    };
    for (const auto& row : {Row{149.15, -4, 153.15}, Row{10, 12.8, 357.2}, Row{355, -10, 5}, Row{0, 0, 0},
                            Row{180, 180, 0}, Row{1e-12, 1e-12, 0}}) {
        const double magnetic = magnetic_azimuth(row.true_azimuth, row.declination);
        EXPECT_NEAR(magnetic, row.magnetic, 1e-9) << row.true_azimuth << " " << row.declination;
        EXPECT_GE(magnetic, 0);
        EXPECT_LT(magnetic, 360);
    }
}

TEST(SkewWithOffset, AddsTheSatellitesTurnFoldedToAHalfTurn) {
    struct Case {
        double geometric, offset, skew;
    };
    for (const auto& c : {Case{8, -8, 0}, Case{8, 5, 13}, Case{-20, -12.5, -32.5}, Case{60, 45, -75},
                          Case{-60, -45, 75}, Case{45, 45, 90}, Case{-45, -45, 90}, Case{0, 0, 0}}) {
        EXPECT_NEAR(skew_with_offset(c.geometric, c.offset), c.skew, 1e-12) << c.geometric << " + " << c.offset;
    }
}

}  // namespace
}  // namespace zenola::field
