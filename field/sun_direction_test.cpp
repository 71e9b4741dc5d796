// The sun's direction against two other computations: ERFA's apparent topocentric sun
// worked out in full at each instant (no cubic between days, the site's place and motion
// left to ERFA), and the Astronomical Almanac's low-precision solar coordinates (a
// different method: a few terms of the sun's mean motion, good to 0.01 degrees between
// 1950 and 2050).
#include "field/sun_direction.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <numbers>

namespace zenola::field {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double degrees(double radians) { return radians * 180 / pi; }
constexpr double radians(double degrees) { return degrees * pi / 180; }

struct Horizon {
    double elevation, azimuth, distance;
};

// The angle, degrees, between two directions given by elevation and azimuth.
double separation(double elevation_a, double azimuth_a, double elevation_b, double azimuth_b) {
    const double e1 = radians(elevation_a), a1 = radians(azimuth_a), e2 = radians(elevation_b), a2 = radians(azimuth_b);
    const double c = std::sin(e1) * std::sin(e2) + std::cos(e1) * std::cos(e2) * std::cos(a1 - a2);
    return degrees(std::acos(std::min(1.0, c)));
}

// ERFA in full: the observer's astrometry at the instant (UTC, UT1 = UTC, no polar
// motion, no air so no refraction), the sun opposite the observer's heliocentric direction,
// aberration by the observer's own velocity, the equator of date, then the observed place.
Horizon erfa_in_full(const Site& site, UtcSeconds instant) {
    eraASTROM astrom{};
    double eo = 0;
    const double days = instant / 86400;
    EXPECT_GE(eraApco13(2440587.5 + std::floor(days), days - std::floor(days), 0, radians(site.longitude),
                        radians(site.latitude), site.height, 0, 0, 0, 0, 0, 0.55, &astrom, &eo),
              0);
    double natural[3] = {-astrom.eh[0], -astrom.eh[1], -astrom.eh[2]}, apparent[3], intermediate[3];
    eraAb(natural, astrom.v, astrom.em, astrom.bm1, apparent);
    eraRxp(astrom.bpn, apparent, intermediate);
    double ri = 0, di = 0;
    eraC2s(intermediate, &ri, &di);
    double azimuth = 0, zenith = 0, hour_angle = 0, declination = 0, right_ascension = 0;
    eraAtioq(ri, di, &astrom, &azimuth, &zenith, &hour_angle, &declination, &right_ascension);
    return {90 - degrees(zenith), degrees(azimuth), astrom.em};
}

// The Astronomical Almanac's low-precision sun (apparent, of date), seen from the site with
// the mean sidereal time and the sun's parallax; good to about 0.01 degrees from 1950 to
// 2050 (and 0.0003 au in distance).
Horizon low_precision(const Site& site, UtcSeconds instant) {
    const double n = instant / 86400 + 2440587.5 - 2451545.0;  // days from J2000 (UT as TT: 69 s)
    const double mean_longitude = 280.460 + 0.9856474 * n;
    const double anomaly = radians(357.528 + 0.9856003 * n);
    const double longitude = radians(mean_longitude + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly));
    const double obliquity = radians(23.439 - 0.0000004 * n);
    const double distance = 1.00014 - 0.01671 * std::cos(anomaly) - 0.00014 * std::cos(2 * anomaly);
    const double right_ascension = std::atan2(std::cos(obliquity) * std::sin(longitude), std::cos(longitude));
    const double declination = std::asin(std::sin(obliquity) * std::sin(longitude));
    const double sidereal = radians(280.46061837 + 360.98564736629 * n);
    const double hour_angle = sidereal + radians(site.longitude) - right_ascension;
    // The sun in the site's east-north-up axes from the earth's centre, then less the
    // site's own place (geodetic on WGS84), both in astronomical units.
    const double lat = radians(site.latitude);
    const double east = -std::cos(declination) * std::sin(hour_angle);
    const double north = std::sin(declination) * std::cos(lat) - std::cos(declination) * std::cos(hour_angle) * std::sin(lat);
    const double up = std::sin(declination) * std::sin(lat) + std::cos(declination) * std::cos(hour_angle) * std::cos(lat);
    const double a = 6378137.0 / 1.495978707e11, f = 1 / 298.257223563, e2 = f * (2 - f);
    const double prime = a / std::sqrt(1 - e2 * std::sin(lat) * std::sin(lat));
    const double h = site.height / 1.495978707e11;
    // The site from the centre, in its own north and up: the geodetic normal is up.
    const double site_north = -prime * e2 * std::sin(lat) * std::cos(lat);
    const double site_up = prime * (1 - e2 * std::sin(lat) * std::sin(lat)) + h;
    const double x = distance * east, y = distance * north - site_north, z = distance * up - site_up;
    return {degrees(std::atan2(z, std::hypot(x, y))), std::fmod(degrees(std::atan2(x, y)) + 360, 360),
            std::sqrt(x * x + y * y + z * z)};
}

struct Case {
    const char* name;
    Site site;
};

// Both hemispheres, the equator, a high latitude and a high site.
const Case sites[] = {
    {"London", {51.5, -0.13, 0}},
    {"Sydney", {-33.8688, 151.2093, 50}},
    {"equator", {0, 36.8, 0}},
    {"Reykjavik", {64.1466, -21.9426, 10}},
    {"Quito", {-0.18, -78.47, 2850}},
    {"Tierra del Fuego", {-54.8, -68.3, 20}},
};

// Instants spread over the years (and hours) the formula is good for, 2001 to 2049.
std::vector<UtcSeconds> instants(int count, double first, double last) {
    std::vector<UtcSeconds> out;
    for (int i = 0; i < count; ++i) out.push_back(first + (last - first) * i / (count - 1) + 3607.3 * (i % 24));
    return out;
}

constexpr UtcSeconds year_2001 = 978307200, year_2049 = 2493072000, year_2100 = 4102444800;

TEST(SunDirection, AgreesWithErfaWorkedOutInFullAtEachInstant) {
    for (const Case& c : sites) {
        SunDirection sun(c.site);
        double worst = 0;
        for (UtcSeconds t : instants(400, 946684800, year_2100 - 86400)) {
            const SunSighting seen = sun.at(t);
            const Horizon full = erfa_in_full(c.site, t);
            worst = std::max(worst, separation(seen.elevation, seen.azimuth, full.elevation, full.azimuth));
            EXPECT_NEAR(seen.distance, full.distance, 1e-8) << c.name << " at " << t;  // 1.5 km
        }
        EXPECT_LT(worst, 5e-6) << c.name;  // 0.02 arcseconds: the cubic between days is within 0.004
    }
}

TEST(SunDirection, AgreesWithTheLowPrecisionFormulaWithinItsAccuracy) {
    for (const Case& c : sites) {
        SunDirection sun(c.site);
        for (UtcSeconds t : instants(300, year_2001, year_2049)) {
            const SunSighting seen = sun.at(t);
            const Horizon rough = low_precision(c.site, t);
            // 0.01 degrees for the formula, 0.005 for the mean sidereal time it is paired with.
            EXPECT_LT(separation(seen.elevation, seen.azimuth, rough.elevation, rough.azimuth), 0.016)
                << c.name << " at " << t;
            EXPECT_NEAR(seen.distance, rough.distance, 3e-4) << c.name << " at " << t;
        }
    }
}

TEST(SunDirection, DirectionAndHorizonAgree) {
    SunDirection sun(sites[1].site);
    const SunSighting seen = sun.at(1811808000 + 3 * 3600.0);
    double elevation = 0, azimuth = 0;
    sun.to_horizon(sun.from_horizon(seen.elevation, seen.azimuth), elevation, azimuth);
    EXPECT_NEAR(elevation, seen.elevation, 1e-12);
    EXPECT_NEAR(azimuth, seen.azimuth, 1e-12);
    const Vector3 back = sun.from_horizon(seen.elevation, seen.azimuth);
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(back[axis], seen.direction[axis], 1e-12);
}

// The sun's apparent radius: 959.63 arcseconds at 1 au, so 16.26 arcminutes at the
// perihelion of 2027-01-03 (0.98333 au) and 15.73 at the aphelion of 2027-07-06 (1.01668).
TEST(SunDirection, RadiusFollowsTheDistance) {
    SunDirection sun(sites[0].site);
    EXPECT_NEAR(sun.at(1798934400 + 12 * 3600).radius(), 0.271085, 3e-5);
    EXPECT_NEAR(sun.at(1814832000 + 12 * 3600).radius(), 0.262194, 3e-5);
}

}  // namespace
}  // namespace zenola::field
