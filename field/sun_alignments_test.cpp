// Alignments by the sun against a sampling of the day every 20 seconds, for sites in both
// hemispheres and on the equator.
#include "field/sun_alignments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zenola::field {
namespace {

struct Case {
    const char* name;
    Site site;
    double satellite;   // degrees east
    UtcSeconds day;     // 0 h UTC of the day looked at
};

const Case cases[] = {
    {"London, Astra 28.2E, 1 June", {51.5, -0.13, 0}, 28.2, 1811808000},
    {"London, 30W, 1 June", {51.5, -0.13, 0}, -30, 1811808000},
    {"Sydney, Optus D1, 21 June", {-33.8688, 151.2093, 50}, 160, 1813536000 - 86400.0 / 2},
    {"Nairobi, 36E, 20 March", {-1.2921, 36.8219, 1795}, 36, 1805500800},
    {"Singapore, 100.5E, 1 December", {1.35, 103.82, 0}, 100.5, 1827619200},
};

double half_turn(double angle) { return angle - 360 * std::floor((angle + 180) / 360); }

TEST(SunAlignments, EachMomentHasTheSunAtTheSatellitesAzimuthOrOpposite) {
    for (const Case& c : cases) {
        SunDirection sun(c.site);
        const LookAngles look = LookAngleCalculator(c.site, EarthModel::wgs84).toward(c.satellite);
        std::vector<SunAlignment> found;
        find_sun_alignments(sun, look.azimuth, c.day, c.day + 86400, [&](const SunAlignment& a) { found.push_back(a); });
        ASSERT_FALSE(found.empty()) << c.name;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const SunAlignment& a = found[i];
            const SunSighting s = sun.at(a.time);
            const double target = a.kind == AlignmentKind::sun ? look.azimuth : look.azimuth + 180;
            EXPECT_LT(std::fabs(half_turn(s.azimuth - target)), 1e-3) << c.name;
            EXPECT_NEAR(a.azimuth, s.azimuth, 1e-9) << c.name;
            EXPECT_NEAR(a.sun_elevation, s.elevation, 1e-9) << c.name;
            EXPECT_GT(a.sun_elevation, 0) << c.name;
            if (i > 0) {
                EXPECT_LT(found[i - 1].time, a.time) << c.name;
            }
        }

        // The same crossings by a sampling of the day, above the horizon.
        std::vector<std::pair<AlignmentKind, double>> sampled;
        for (UtcSeconds t = c.day; t + 20 <= c.day + 86400; t += 20) {
            const SunSighting a = sun.at(t), b = sun.at(t + 20);
            for (AlignmentKind kind : {AlignmentKind::sun, AlignmentKind::shadow}) {
                const double target = kind == AlignmentKind::sun ? look.azimuth : look.azimuth + 180;
                const double pa = half_turn(a.azimuth - target), pb = half_turn(b.azimuth - target);
                if ((pa < 0) != (pb < 0) && std::fabs(pa - pb) < 180 && a.elevation > 0) sampled.push_back({kind, t});
            }
        }
        ASSERT_EQ(sampled.size(), found.size()) << c.name;
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(sampled[i].first, found[i].kind) << c.name;
            EXPECT_NEAR(sampled[i].second + 10, found[i].time, 10) << c.name;
        }
    }
}

// Fixed expectations, derived once and kept: from London on 1 June 2027 the sun reaches
// Astra 2's azimuth (145.42) at 10:40 UTC, 57 degrees up; its opposite (325.42) only after
// sunset. A satellite at 55W (azimuth 241.19) is met at 14:37, and its opposite (61.19)
// at 04:39, 5.6 degrees up, an hour after sunrise; the opposite of 30W (36.29) is north of
// where the sun rises (49), so 30W is met once.
TEST(SunAlignments, LondonOnTheFirstOfJune) {
    const Site london{51.5, -0.13, 0};
    SunDirection sun(london);
    const LookAngleCalculator look(london, EarthModel::wgs84);
    std::vector<SunAlignment> astra, west, thirty;
    find_sun_alignments(sun, look.toward(28.2).azimuth, 1811808000, 1811808000 + 86400,
                        [&](const SunAlignment& a) { astra.push_back(a); });
    find_sun_alignments(sun, look.toward(-55).azimuth, 1811808000, 1811808000 + 86400,
                        [&](const SunAlignment& a) { west.push_back(a); });
    find_sun_alignments(sun, look.toward(-30).azimuth, 1811808000, 1811808000 + 86400,
                        [&](const SunAlignment& a) { thirty.push_back(a); });
    ASSERT_EQ(astra.size(), 1u);
    EXPECT_EQ(astra[0].kind, AlignmentKind::sun);
    EXPECT_NEAR(astra[0].time, 1811808000 + 10 * 3600 + 40 * 60 + 8, 5);
    EXPECT_NEAR(astra[0].sun_elevation, 56.88, 0.01);
    ASSERT_EQ(west.size(), 2u);
    EXPECT_EQ(west[0].kind, AlignmentKind::shadow);
    EXPECT_NEAR(west[0].time, 1811808000 + 4 * 3600 + 38 * 60 + 55, 5);
    EXPECT_NEAR(west[0].sun_elevation, 5.60, 0.01);
    EXPECT_EQ(west[1].kind, AlignmentKind::sun);
    EXPECT_NEAR(west[1].time, 1811808000 + 14 * 3600 + 36 * 60 + 44, 5);
    ASSERT_EQ(thirty.size(), 1u);
    EXPECT_EQ(thirty[0].kind, AlignmentKind::sun);
}

}  // namespace
}  // namespace zenola::field
