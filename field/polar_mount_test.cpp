// Polar mounts on WGS84 against a computation of the test's own, in earth-centred vectors: the
// true mount's axis is the earth's axis itself, so its declinations and turns come straight
// from the satellite's direction in earth-centred axes; a modified axis is the true one tilted
// in the meridian plane; the best modified mount is looked for by brute force over a fine grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "field/modified_mount_search.h"
#include "field/polar_mount.h"

namespace zenola::field {
namespace {

using Vector = std::array<double, 3>;

constexpr double pi = std::numbers::pi;
constexpr double wgs84_a = 6378137.0, wgs84_f = 1 / 298.257223563;
constexpr double geostationary_orbit = 42164.1696e3;  // metres, as published for one sidereal day

double rad(double degrees) { return degrees * pi / 180; }
double deg(double radians) { return radians * 180 / pi; }
double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The site's own vectors in earth-centred axes, and the unit vector from it to a satellite.
struct Geometry {
    Vector position, east, north, up;
    double pole;  // +1 toward the north pole, -1 toward the south

    explicit Geometry(const Site& site) {
        const double phi = rad(site.latitude), lambda = rad(site.longitude);
        const double e2 = wgs84_f * (2 - wgs84_f);
        const double n = wgs84_a / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
        position = {(n + site.height) * std::cos(phi) * std::cos(lambda),
                    (n + site.height) * std::cos(phi) * std::sin(lambda), (n * (1 - e2) + site.height) * std::sin(phi)};
        east = {-std::sin(lambda), std::cos(lambda), 0};
        north = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
        up = {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
        pole = site.latitude >= 0 ? 1 : -1;
    }

    Vector toward(double satellite_longitude) const {
        const double s = rad(satellite_longitude);
        Vector d{geostationary_orbit * std::cos(s) - position[0], geostationary_orbit * std::sin(s) - position[1],
                 -position[2]};
        const double length = std::sqrt(dot(d, d));
        for (double& c : d) c /= length;
        return d;
    }

    double elevation(double satellite_longitude) const { return deg(std::asin(dot(toward(satellite_longitude), up))); }

    // An axis `axis_elevation` above the horizon toward the nearer pole, and the direction
    // square to it in the meridian plane on the equator's side.
    Vector axis(double axis_elevation) const {
        const double c = std::cos(rad(axis_elevation)), s = std::sin(rad(axis_elevation));
        return {pole * c * north[0] + s * up[0], pole * c * north[1] + s * up[1], pole * c * north[2] + s * up[2]};
    }
};

// A mount's declination for a satellite: its direction's angle from the plane square to the
// axis, toward the pole.
double declination(const Geometry& g, double axis_elevation, double satellite_longitude) {
    return deg(std::asin(dot(g.toward(satellite_longitude), g.axis(axis_elevation))));
}

// The true mount's turn: the satellite's direction about the earth's own axis, from the site's
// meridian (the radial direction in the equatorial plane) toward the east.
double true_turn(const Geometry& g, const Site& site, double satellite_longitude) {
    const Vector d = g.toward(satellite_longitude);
    const Vector radial{std::cos(rad(site.longitude)), std::sin(rad(site.longitude)), 0};
    return deg(std::atan2(dot(d, g.east), dot(d, radial)));
}

double true_declination(const Geometry& g, double satellite_longitude) {
    return deg(std::asin(g.pole * g.toward(satellite_longitude)[2]));
}

// Degrees of longitude from the meridian to where the arc sinks below `min_elevation`.
double arc_half_width(const Geometry& g, const Site& site, double min_elevation) {
    double inside = 0, outside = 120;
    for (int i = 0; i < 100; ++i) {
        const double middle = (inside + outside) / 2;
        (g.elevation(site.longitude + middle) >= min_elevation ? inside : outside) = middle;
    }
    return inside;
}

// The largest error of a mount over the arc, sampled every `step` degrees of longitude.
double sampled_largest_error(const Geometry& g, const Site& site, double half_width, double axis_elevation,
                             double offset, double step) {
    double largest = 0;
    for (double x = -half_width;; x = std::min(x + step, half_width)) {
        largest = std::max(largest, std::fabs(declination(g, axis_elevation, site.longitude + x) + offset));
        if (x == half_width) return largest;
    }
}

// The best mount by brute force: for each axis on a grid, the declinations over the arc on a
// grid, the offset midway between their extremes; a coarse grid first, then a fine one about
// the coarse grid's best.
struct Brute {
    double axis_elevation, offset, largest_error;
};

Brute brute_force_best(const Geometry& g, const Site& site, double half_width) {
    std::vector<double> longitudes;
    for (double x = 0; x < half_width; x += half_width / 400) longitudes.push_back(site.longitude + x);
    longitudes.push_back(site.longitude + half_width);  // the arc is symmetric about the meridian
    const auto at = [&](double axis_elevation) {
        double lowest = 90, highest = -90;
        for (double longitude : longitudes) {
            const double d = declination(g, axis_elevation, longitude);
            lowest = std::min(lowest, d), highest = std::max(highest, d);
        }
        return Brute{axis_elevation, -(lowest + highest) / 2, (highest - lowest) / 2};
    };
    Brute best = at(std::fabs(site.latitude));
    for (double change = -2; change <= 2; change += 0.01) {
        const Brute b = at(std::fabs(site.latitude) + change);
        if (b.largest_error < best.largest_error) best = b;
    }
    const double centre = best.axis_elevation;
    for (double change = -0.01; change <= 0.01; change += 0.0001) {
        const Brute b = at(centre + change);
        if (b.largest_error < best.largest_error) best = b;
    }
    return best;
}

struct Case {
    const char* place;
    Site site;
    std::vector<double> satellites;  // degrees east
};

const Case cases[] = {
    {"Turin", {45, 7, 0}, {-30, -5, 7, 13, 19.2, 28.2, 60}},
    {"Sydney", {-33.87, 151.2, 0}, {108.2, 122, 152, 156, 160, 169, -177}},
    {"Quito, 2000 m", {-0.6, -78.5, 2000}, {-150, -101, -61, -30, -10}},
    {"Nairobi, 2000 m", {-1.29, 36.8, 2000}, {-20, 7, 36.8, 68.5, 105}},
    {"Davos, 2000 m", {46.8, 9.83, 2000}, {-45, 0.8, 9, 19.2, 39}},
    {"Tromso", {69.65, 18.96, 0}, {-15, 0.8, 13, 19.2, 36, 60}},
    {"Mawson Station", {-67.6, 62.87, 0}, {30, 57, 66, 90}},
    {"Miami", {25.77, -80.19, 0}, {-139, -101, -79, -58, -15}},
};

class MountSites : public ::testing::TestWithParam<Case> {};

TEST_P(MountSites, TrueMountIsTheEarthsAxisPointedAtTheMeridian) {
    const Case& c = GetParam();
    const Geometry g(c.site);
    const PolarMountSite site(c.site);
    EXPECT_EQ(site.pole(), c.site.latitude > 0 ? Pole::north : Pole::south);
    const PolarMount mount = site.true_mount();
    EXPECT_NEAR(mount.axis_elevation, std::fabs(c.site.latitude), 0.001);
    EXPECT_NEAR(mount.declination_offset, -true_declination(g, c.site.longitude), 0.001);
    for (double satellite : c.satellites) {
        const MountPointing p = site.pointing(mount, satellite);
        EXPECT_NEAR(p.turn, true_turn(g, c.site, satellite), 0.005) << satellite;
        EXPECT_NEAR(p.error, std::fabs(true_declination(g, satellite) + mount.declination_offset), 0.005) << satellite;
    }
    const auto arc = ServedArc::above(site, 5);
    ASSERT_TRUE(arc);
    const double half_width = arc_half_width(g, c.site, 5);
    EXPECT_NEAR(arc->half_width(), half_width, 1e-6);
    const double sampled = sampled_largest_error(g, c.site, half_width, mount.axis_elevation, mount.declination_offset, 0.01);
    EXPECT_NEAR(arc->largest_error(mount).largest, sampled, 0.001);
}

TEST_P(MountSites, ModifiedMountIsAsGoodAsABruteForceSearch) {
    const Case& c = GetParam();
    const Geometry g(c.site);
    const PolarMountSite site(c.site);
    const auto arc = ServedArc::above(site, 5);
    ASSERT_TRUE(arc);
    const ModifiedMount best = arc->best_modified_mount();
    const double half_width = arc_half_width(g, c.site, 5);
    // Its largest error as the test's own vectors find it, on a grid finer than the search's.
    const double checked = sampled_largest_error(g, c.site, half_width, best.mount.axis_elevation,
                                                 best.mount.declination_offset, 0.002);
    const Brute brute = brute_force_best(g, c.site, half_width);
    EXPECT_LE(checked, brute.largest_error + 0.0003) << "brute force: axis " << brute.axis_elevation << " offset "
                                                     << brute.offset << " error " << brute.largest_error;
    EXPECT_NEAR(best.error.largest, checked, 0.0001);
    // The largest error falls where it says; never beyond the arc's end.
    ASSERT_FALSE(best.error.offsets.empty());
    for (double offset : best.error.offsets) {
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset, half_width + 1e-6);
        const double there = std::fabs(declination(g, best.mount.axis_elevation, c.site.longitude + offset) +
                                       best.mount.declination_offset);
        EXPECT_NEAR(there, best.error.largest, 1e-5) << offset;
    }
    for (double satellite : c.satellites) {
        const MountPointing p = site.pointing(best.mount, satellite);
        EXPECT_NEAR(p.error, std::fabs(declination(g, best.mount.axis_elevation, satellite) + best.mount.declination_offset),
                    0.005) << satellite;
        if (g.elevation(satellite) >= 5) {
            EXPECT_LE(p.error, best.error.largest + 1e-9) << satellite;
        }
    }
}

TEST_P(MountSites, SouthernTurnsMirrorNorthernOnes) {
    const Case& c = GetParam();
    Site mirrored = c.site;
    mirrored.latitude = -c.site.latitude;
    const PolarMountSite here(c.site), there(mirrored);
    EXPECT_NE(here.pole(), there.pole());
    const auto arc_here = ServedArc::above(here, 5), arc_there = ServedArc::above(there, 5);
    ASSERT_TRUE(arc_here && arc_there);
    const ModifiedMount best_here = arc_here->best_modified_mount(), best_there = arc_there->best_modified_mount();
    EXPECT_NEAR(best_here.mount.axis_elevation, best_there.mount.axis_elevation, 1e-6);
    EXPECT_NEAR(best_here.mount.declination_offset, best_there.mount.declination_offset, 1e-6);
    for (double satellite : c.satellites) {
        for (const PolarMount& mount : {here.true_mount(), best_here.mount}) {
            const MountPointing north = here.pointing(mount, satellite), south = there.pointing(mount, satellite);
            EXPECT_NEAR(north.turn, south.turn, 1e-9) << satellite;
            EXPECT_NEAR(north.error, south.error, 1e-9) << satellite;
        }
        // And a satellite as far west of the meridian turns the mount as far the other way.
        const double west = 2 * c.site.longitude - satellite;
        EXPECT_NEAR(here.pointing(best_here.mount, west).turn, -here.pointing(best_here.mount, satellite).turn, 1e-9);
    }
    // An eastern satellite turns the mount east in either hemisphere.
    EXPECT_GT(here.pointing(here.true_mount(), c.site.longitude + 20).turn, 0);
    EXPECT_GT(there.pointing(there.true_mount(), c.site.longitude + 20).turn, 0);
}

INSTANTIATE_TEST_SUITE_P(Sites, MountSites, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.place; *p && *p != ','; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST(ServedArc, ThereIsNoneWhenTheArcNeverRisesHighEnough) {
    // From 79N the arc's highest point is about 3 degrees up.
    const PolarMountSite far_north(Site{79, 0, 0});
    EXPECT_FALSE(ServedArc::above(far_north, 5));
    const auto low = ServedArc::above(far_north, 1);
    ASSERT_TRUE(low);
    EXPECT_NEAR(far_north.elevation(low->east_end()), 1, 1e-6);
    EXPECT_NEAR(far_north.elevation(low->west_end()), 1, 1e-6);
}

}  // namespace
}  // namespace zenola::field
