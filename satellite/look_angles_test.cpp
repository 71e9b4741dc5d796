#include "satellite/look_angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "satellite/catalogue.h"
#include "satellite/site_position.h"
#include "satellite/test_sites.h"

namespace zenola::satellite {
namespace {

using test_sites::Dms;
using test_sites::look_at;
using test_sites::site;

// A value given to seven significant digits: the computed single must round to it.
void expect_seven_digits(Single computed, double given, const char* what) {
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(given))));
    const double half_unit = 0.5 * std::pow(10.0, magnitude - 6);
    EXPECT_NEAR(computed, given, half_unit) << what;
}

struct Row {
    Single satellite_longitude;
    double elevation;
    const char* elevation_text;
    double true_azimuth;
    const char* true_azimuth_text;
    double magnetic_azimuth;
    const char* magnetic_azimuth_text;
};

TEST(LookAngles, FiveSatellitesFromForty_NinetyWithWestDeclination) {
    const LookAngleVariables at = site({40, 0, 0}, {90, 0, 0}, -4);
    const Row rows[] = {
        // A west declination puts the compass bearing east of the true one.
        {69, 38.89605, " 38.896", 149.1549, " 149.15", 153.1549, " 153.15"},
        {91, 43.71290, " 43.712", 181.5555, " 181.55", 185.5555, " 185.55"},
        {117.5, 35.75288, " 35.752", 219.0025, " 219.00", 223.0025, " 223.00"},
        {134, 25.59872, " 25.598", 236.3512, " 236.35", 240.3512, " 240.35"},
        {143, 19.24254, " 19.242", 244.1555, " 244.15", 248.1555, " 248.15"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.satellite_longitude);
        const LookAngleVariables v = look_at(at, row.satellite_longitude);
        expect_seven_digits(v.elevation_angle, row.elevation, "elevation");
        expect_seven_digits(v.true_azimuth, row.true_azimuth, "true azimuth");
        expect_seven_digits(v.magnetic_azimuth, row.magnetic_azimuth, "magnetic azimuth");
        EXPECT_EQ(v.elevation_text, row.elevation_text);
        EXPECT_EQ(v.true_azimuth_text, row.true_azimuth_text);
        EXPECT_EQ(v.magnetic_azimuth_text, row.magnetic_azimuth_text);
    }
}

TEST(LookAngles, EdgeSitesOfTheFormulas) {
    struct Case {
        const char* why;
        Dms latitude, longitude;
        Single satellite_longitude;
        double elevation, true_azimuth;
        const char* elevation_text;
        const char* true_azimuth_text;
    };
    const Case cases[] = {
        {"below the horizon", {45, 0, 0}, {60, 0, 0}, 143, -3.737479, 265.0379, "-3.7374", " 265.03"},
        {"east of a site at 60", {45, 0, 0}, {60, 0, 0}, 69, 37.39725, 192.6252, " 37.397", " 192.62"},
        {"on the site's own meridian, cut not rounded", {40, 0, 0}, {91, 0, 0}, 91, 43.72453, 179.99995,
         " 43.724", " 179.99"},
        // South of the equator the offset moves the site south as well, so the elevation
        // is the northern site's to the digit.
        {"southern site: above the horizon, to the north-west", {-40, 0, 0}, {90, 0, 0}, 134, 25.59872, 303.6488,
         " 25.598", " 303.64"},
        {"southern site on its own meridian: due north, a hair east", {-40, 0, 0}, {91, 0, 0}, 91, 43.72453,
         4.753146e-05, " 43.724", " .00004"},
        {"more than 90 degrees of longitude away: below the horizon", {40, 0, 0}, {10, 0, 0}, 143, -38.31216,
         300.9388, "-38.312", " 300.93"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LookAngleVariables v = look_at(site(c.latitude, c.longitude, 0), c.satellite_longitude);
        expect_seven_digits(v.elevation_angle, c.elevation, "elevation");
        if (c.true_azimuth == 179.99995) {
            EXPECT_NEAR(v.true_azimuth, 179.99995, 0.000005);
        } else {
            expect_seven_digits(v.true_azimuth, c.true_azimuth, "true azimuth");
        }
        EXPECT_EQ(v.elevation_text, c.elevation_text);
        EXPECT_EQ(v.true_azimuth_text, c.true_azimuth_text);
        // With no declination the compass reading is the true one.
        EXPECT_EQ(v.magnetic_azimuth, v.true_azimuth);
        EXPECT_EQ(v.magnetic_azimuth_text, v.true_azimuth_text);
    }
}

TEST(LookAngles, CompassBearingIsTheTrueAzimuthLessAnEastDeclination) {
    // From 40, 90 SPACENET 2 stands at true azimuth 149.1549072265625.
    const Single true_azimuth = 149.1549072265625f;
    const struct {
        Single declination;
        double magnetic_azimuth;
        const char* text;
    } cases[] = {
        {15, 134.1549, " 134.15"},
        {-149, 298.1549, " 298.15"},
        {149.1f, 0.05490112, " .05490"},           // a short text, as for any angle below 0.1
        {149.2f, 359.9549, " 359.95"},             // below 0, brought back into the turn
        {true_azimuth, 0, " 0"},                    // due magnetic north
        {true_azimuth - 360, 0, " 0"},              // a full turn is 0, not 360
        // One single east of the true azimuth: a hair below 0, which a full turn added
        // rounds to 360, and 360 is 0.
        {std::nextafter(true_azimuth, 360.0f), 0, " 0"},
        {-400, 189.1549, " 189.15"},                // more than a turn west
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declination);
        const LookAngleVariables v = look_at(site({40, 0, 0}, {90, 0, 0}, c.declination), 69);
        ASSERT_EQ(v.true_azimuth, true_azimuth);
        EXPECT_NEAR(v.magnetic_azimuth, c.magnetic_azimuth, 0.00005);
        EXPECT_EQ(v.magnetic_azimuth_text, c.text);
    }
}

TEST(LookAngles, ZeroDivisorsGiveTheLimitsNotAnError) {
    // No answer the site screen accepts combines to a latitude of exactly 0 (the offset
    // keeps every site off the equator on the side of its degrees' sign), but the
    // computation takes any latitude: here the site is put on the equator directly.
    LookAngleVariables equator = site({0, 0, 0}, {90, 0, 0}, 0);
    equator.site_latitude = 0;

    // On the equator the elevation follows from the central angle g between the site and
    // the point under the satellite: tan(el) = (cos g - 0.151256) / sin g.
    const auto elevation_at = [](double degrees_apart) {
        const double g = degrees_apart * 3.14159265358979 / 180;
        return std::atan((std::cos(g) - 0.151256) / std::sin(g)) * 180 / 3.14159265358979;
    };
    // A satellite to the west stands due west, one to the east due east.
    const LookAngleVariables west = look_at(equator, 134);
    EXPECT_NEAR(west.true_azimuth, 270, 0.0001);
    EXPECT_NEAR(west.elevation_angle, elevation_at(134 - 90), 0.001);
    const LookAngleVariables east = look_at(equator, 69);
    EXPECT_NEAR(east.true_azimuth, 90, 0.0001);
    // So do those more than 90 degrees away, below the horizon; a latitude of -0 is the
    // equator too.
    for (Single latitude : {0.0f, -0.0f}) {
        SCOPED_TRACE(latitude);
        LookAngleVariables far = equator;
        far.site_latitude = latitude;
        far.site_longitude = to_radians(-40, far.degrees_per_radian);
        const LookAngleVariables far_west = look_at(far, 69);
        EXPECT_NEAR(far_west.true_azimuth, 270, 0.0001);
        EXPECT_NEAR(far_west.elevation_angle, elevation_at(69 + 40), 0.001);
        far.site_longitude = to_radians(180, far.degrees_per_radian);
        const LookAngleVariables far_east = look_at(far, 69);
        EXPECT_NEAR(far_east.true_azimuth, 90, 0.0001);
        EXPECT_NEAR(far_east.elevation_angle, elevation_at(180 - 69), 0.001);
    }

    // Exactly under a satellite: straight up, on the meridian.
    LookAngleVariables under = equator;
    under.site_longitude = 0;
    under.satellite_longitude = 0;
    compute_look_angles(under);
    ASSERT_EQ(under.longitude_difference, 0);
    EXPECT_EQ(under.elevation_text, " 90");
    EXPECT_EQ(under.true_azimuth_text, " 180");

    // On the site's own meridian away from the equator: due south, and the elevation of
    // the meridian, tan(el) = (cos lat - 0.151256) / sin lat.
    LookAngleVariables meridian = site({40, 0, 0}, {0, 0, 0}, 0);
    meridian.site_longitude = 0;
    meridian.satellite_longitude = 0;
    compute_look_angles(meridian);
    EXPECT_EQ(meridian.true_azimuth_text, " 180");
    EXPECT_NEAR(meridian.elevation_angle, 43.7245, 0.0005);
}

TEST(LookAngles, QuotientsBeyondASingleAreHeldAtTheRightAngle) {
    // A latitude so close to 0 that tan / sin exceeds the largest single.
    LookAngleVariables v = site({0, 0, 0}, {90, 0, 0}, 0);
    v.site_latitude = std::numeric_limits<Single>::denorm_min();
    v.satellite_longitude = 134;
    compute_look_angles(v);
    EXPECT_NEAR(v.true_azimuth, 270, 0.0001);
}

TEST(LookAngles, NoAnswerEndsTheProgram) {
    // The computation takes any single, whatever the site screen lets through. Every
    // combination of these must give three texts of at most 7 characters.
    constexpr Single largest = std::numeric_limits<Single>::max();
    constexpr Single tiniest = std::numeric_limits<Single>::denorm_min();
    const Single radians[] = {0, -0.0f, tiniest, -tiniest, 1e-20f, 1.5707964f, 3.1415927f, 1e30f, -largest, largest};
    const Single declinations[] = {0, -largest, largest, 1e-30f};
    for (Single latitude : radians) {
        for (Single longitude : radians) {
            for (Single declination : declinations) {
                for (Single satellite : {0.0f, 69.0f, 143.0f}) {
                    LookAngleVariables v;
                    v.degrees_per_radian = degrees_per_radian_of_written_pi();
                    v.site_latitude = latitude;
                    v.site_longitude = longitude;
                    v.magnetic_declination = declination;
                    v.satellite_longitude = satellite;
                    compute_look_angles(v);
                    for (const std::string& text : {v.elevation_text, v.true_azimuth_text, v.magnetic_azimuth_text}) {
                        EXPECT_LE(text.size(), 7u) << latitude << " " << longitude << " " << declination;
                        EXPECT_FALSE(text.empty());
                    }
                    for (Single azimuth : {v.true_azimuth, v.magnetic_azimuth}) {
                        EXPECT_TRUE(azimuth >= 0 && azimuth < 360) << latitude << " " << longitude << " " << declination;
                    }
                }
            }
        }
    }
}

TEST(AngleText, CutsTheFreeFormatToSevenCharacters) {
    struct Case {
        Single angle;
        const char* text;
    };
    const Case cases[] = {
        {236.35118f, " 236.35"}, {25.598719f, " 25.598"}, {219.00252f, " 219.00"}, {-3.7374794f, "-3.7374"},
        {0.944383f, " .94438"},  {179.99995f, " 179.99"}, {180, " 180"},          {0, " 0"},
        {0.1f, " .10000"},       {-45, "-45"},
        // Below 0.1 in size: a plain decimal, never the exponent form's leading digits.
        {0.05f, " .05000"},      {0.0625f, " .0625"},     {-0.0000306f, "-.00003"}, {1e-9f, " .00000"},
        {-0.099999f, "-.09999"},
    };
    for (const Case& c : cases) EXPECT_EQ(angle_text(c.angle), c.text) << c.angle;
}

}  // namespace
}  // namespace zenola::satellite
