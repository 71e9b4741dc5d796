// The motor formula against the hour angle worked out from the test's own vectors on the
// formula's sphere, and beside the exact turn of the true mount on WGS84.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "field/motor_formula.h"
#include "field/polar_mount.h"

namespace zenola::field {
namespace {

constexpr double pi = std::numbers::pi;

// On a sphere of 6378 km under an orbit of 42164 km: the satellite's direction from the site,
// seen along the earth's axis, from the site's meridian toward the east.
double spherical_hour_angle(double latitude, double longitude, double satellite) {
    const double phi = latitude * pi / 180, lambda = longitude * pi / 180, s = satellite * pi / 180;
    const double x = 42164 * std::cos(s) - 6378 * std::cos(phi) * std::cos(lambda);
    const double y = 42164 * std::sin(s) - 6378 * std::cos(phi) * std::sin(lambda);
    const double east = -std::sin(lambda) * x + std::cos(lambda) * y;
    const double outward = std::cos(lambda) * x + std::sin(lambda) * y;
    return std::atan2(east, outward) * 180 / pi;
}

TEST(MotorFormula, IsTheHourAngleOnItsSphere) {
    const struct {
        double latitude, longitude, satellite;
    } cases[] = {{45, 7, 19.2}, {45, 7, -30}, {-33.87, 151.2, 156}, {-33.87, 151.2, -177}, {60, -100, -61},
                 {1, 36.8, 105}, {70, 18.96, 18.96}};
    for (const auto& c : cases) {
        const double turn = motor_formula_turn(c.latitude, c.longitude, c.satellite);
        EXPECT_NEAR(turn, spherical_hour_angle(c.latitude, c.longitude, c.satellite), 1e-9) << c.satellite;
        EXPECT_EQ(motor_formula_turn(-c.latitude, c.longitude, c.satellite), turn);
    }
}

TEST(MotorFormula, IsNearTheTrueMountsExactTurn) {
    // An approximation of the true mount's turn: the sphere against WGS84, within a tenth of
    // a degree over the arc a motor serves from mid latitudes.
    for (const Site& site : {Site{45, 7, 0}, Site{-33.87, 151.2, 0}}) {
        const PolarMountSite mount(site);
        for (double apart = -60; apart <= 60; apart += 15) {
            const double satellite = site.longitude + apart;
            const double exact = mount.pointing(mount.true_mount(), satellite).turn;
            EXPECT_NEAR(motor_formula_turn(site.latitude, site.longitude, satellite), exact, 0.1) << apart;
            if (apart != 0) {
                EXPECT_EQ(exact > 0, apart > 0) << apart;
            }
        }
    }
}

}  // namespace
}  // namespace zenola::field
