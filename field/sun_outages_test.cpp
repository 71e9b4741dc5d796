// Sun outages against the rule itself: the sun's angle from the satellite looked at second
// by second (through ERFA worked out in full at each instant, not the search's own sun),
// the days found against a brute sampling of whole seasons, the seasons themselves, and a
// small dish against a big one.
#include "field/sun_outages.h"

#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <ctime>
#include <numbers>
#include <set>
#include <vector>

namespace zenola::field {
namespace {

constexpr double pi = std::numbers::pi;
constexpr double radians(double degrees) { return degrees * pi / 180; }
constexpr double degrees(double radians) { return radians * 180 / pi; }

constexpr UtcSeconds year_2027 = 1798761600, year_2028 = 1830297600;

struct Case {
    const char* name;
    Site site;
    double satellite;  // degrees east
};

// Both hemispheres, the equator (and a satellite nearly overhead there), a high site.
const Case cases[] = {
    {"London, Astra 28.2E", {51.5, -0.13, 0}, 28.2},
    {"Sydney, Optus D1", {-33.8688, 151.2093, 50}, 160},
    {"Nairobi, 36E", {-1.2921, 36.8219, 1795}, 36},
    {"equator, 20W", {0, -10, 0}, -20},
    {"Reykjavik, Thor 0.8W", {64.1466, -21.9426, 10}, -0.8},
    {"Cape Town, 7E", {-33.9249, 18.4241, 0}, 7},
};

Vector3 satellite_direction(SunDirection& sun, const Case& c) {
    const LookAngles look = LookAngleCalculator(c.site, EarthModel::wgs84).toward(c.satellite);
    return sun.from_horizon(look.elevation, look.azimuth);
}

std::vector<SunOutage> outages(SunDirection& sun, const Vector3& satellite, double beamwidth, UtcSeconds from,
                               UtcSeconds to) {
    std::vector<SunOutage> found;
    find_sun_outages(sun, satellite, beamwidth, from, to, [&](const SunOutage& o) { found.push_back(o); });
    return found;
}

// ERFA's apparent topocentric sun worked out in full at the instant, as a unit vector in the
// earth's axes (from the observed azimuth and elevation through the site's frame).
Vector3 erfa_sun(SunDirection& frame, const Site& site, UtcSeconds instant) {
    eraASTROM astrom{};
    double eo = 0;
    const double days = instant / 86400;
    eraApco13(2440587.5 + std::floor(days), days - std::floor(days), 0, radians(site.longitude), radians(site.latitude),
              site.height, 0, 0, 0, 0, 0, 0.55, &astrom, &eo);
    double natural[3] = {-astrom.eh[0], -astrom.eh[1], -astrom.eh[2]}, apparent[3], intermediate[3];
    eraAb(natural, astrom.v, astrom.em, astrom.bm1, apparent);
    eraRxp(astrom.bpn, apparent, intermediate);
    double ri = 0, di = 0, azimuth = 0, zenith = 0, h = 0, d = 0, r = 0;
    eraC2s(intermediate, &ri, &di);
    eraAtioq(ri, di, &astrom, &azimuth, &zenith, &h, &d, &r);
    return frame.from_horizon(90 - degrees(zenith), degrees(azimuth));
}

int month_of(UtcSeconds t) {
    const std::time_t seconds = static_cast<std::time_t>(t);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return parts.tm_mon + 1;
}

TEST(SunOutages, BeamwidthIsSeventyWavelengthsOverTheDish) {
    // 0.8 m at 11.7 GHz: lambda = 299792458 / 11.7e9 = 0.0256233 m, 70 lambda / D = 2.24204.
    EXPECT_NEAR(half_power_beamwidth(0.8, 11.7), 2.24204, 1e-5);
    EXPECT_NEAR(half_power_beamwidth(2.4, 4.0), 2.18599, 1e-5);  // a C-band dish
}

TEST(SunOutages, FallInTheEquinoxSeasonsOnBothSidesOfTheYear) {
    for (const Case& c : cases) {
        SunDirection sun(c.site);
        const auto found = outages(sun, satellite_direction(sun, c), half_power_beamwidth(0.8, 11.7), year_2027, year_2028);
        int spring = 0, autumn = 0;
        for (const SunOutage& o : found) {
            const int month = month_of(o.peak);
            EXPECT_TRUE((month >= 2 && month <= 4) || (month >= 8 && month <= 10)) << c.name << " month " << month;
            spring += month <= 4;
            autumn += month >= 8;
            EXPECT_LT(o.start, o.peak) << c.name;
            EXPECT_LT(o.peak, o.end) << c.name;
            EXPECT_LT(o.end - o.start, 1200) << c.name;  // minutes, not hours, for a 0.8 m dish
            EXPECT_LE(o.least_angle, o.limit) << c.name;
            EXPECT_NEAR(o.limit, 2.24204 / 2 + 0.2667, 0.0046) << c.name;  // r is 0.262 to 0.271
        }
        // A few days in each season, one outage a day.
        EXPECT_GE(spring, 3) << c.name;
        EXPECT_LE(spring, 10) << c.name;
        EXPECT_GE(autumn, 3) << c.name;
        EXPECT_LE(autumn, 10) << c.name;
        for (std::size_t i = 1; i < found.size(); ++i) EXPECT_GT(found[i].peak - found[i - 1].peak, 80000) << c.name;
    }
}

// Every instant within 5 s of what the rule defines: the start is the first second the angle
// is within the limit, the end the last, the peak the second of the least angle, all with
// ERFA's sun worked out in full.
TEST(SunOutages, StartPeakAndEndAreWhereTheRulePutsThem) {
    for (const Case& c : cases) {
        SunDirection sun(c.site);
        const Vector3 satellite = satellite_direction(sun, c);
        const auto found = outages(sun, satellite, half_power_beamwidth(0.8, 11.7), year_2027, year_2028);
        ASSERT_FALSE(found.empty()) << c.name;
        for (const SunOutage& o : {found.front(), found[found.size() / 2], found.back()}) {
            double first = 0, last = 0, least_at = 0, least = 1e9;
            for (double t = std::floor(o.start) - 30; t <= o.end + 30; t += 1) {
                const double angle = angle_between(erfa_sun(sun, c.site, t), satellite);
                if (angle <= o.limit) {
                    if (first == 0) first = t;
                    last = t;
                }
                if (angle < least) least = angle, least_at = t;
            }
            EXPECT_NEAR(o.start, first, 5) << c.name;
            EXPECT_NEAR(o.end, last, 5) << c.name;
            EXPECT_NEAR(o.peak, least_at, 5) << c.name;
            EXPECT_NEAR(o.least_angle, least, 1e-4) << c.name;
        }
    }
}

// Every day on which a sampling every 20 s finds the sun within the limit has its outage, and
// no outage of more than a minute is found on a day the sampling does not see.
TEST(SunOutages, NoDayIsMissed) {
    for (const Case& c : {cases[0], cases[1], cases[3]}) {
        SunDirection sun(c.site);
        const Vector3 satellite = satellite_direction(sun, c);
        const double beamwidth = half_power_beamwidth(0.8, 11.7);
        std::set<long> found_days, seen_days;
        std::vector<std::pair<long, double>> found_lengths;
        for (const SunOutage& o : outages(sun, satellite, beamwidth, year_2027, year_2028)) {
            found_days.insert(static_cast<long>(std::floor(o.peak / 86400)));
            found_lengths.push_back({static_cast<long>(std::floor(o.peak / 86400)), o.end - o.start});
        }
        for (UtcSeconds t = year_2027; t < year_2028; t += 20) {
            const SunSighting s = sun.at(t);
            if (angle_between(s.direction, satellite) <= beamwidth / 2 + s.radius()) {
                seen_days.insert(static_cast<long>(std::floor(t / 86400)));
            }
        }
        for (long day : seen_days) EXPECT_TRUE(found_days.count(day)) << c.name << " day " << day;
        for (const auto& [day, length] : found_lengths) {
            if (length > 60) {
                EXPECT_TRUE(seen_days.count(day)) << c.name << " day " << day;
            }
        }
    }
}

// A small dish's wider beam sees the sun on more days and for longer each day.
TEST(SunOutages, ASmallDishHasLongerOutagesThanABigOne) {
    for (const Case& c : cases) {
        SunDirection sun(c.site);
        const Vector3 satellite = satellite_direction(sun, c);
        const auto small = outages(sun, satellite, half_power_beamwidth(0.6, 11.7), year_2027, year_2028);
        const auto big = outages(sun, satellite, half_power_beamwidth(1.8, 11.7), year_2027, year_2028);
        EXPECT_GT(small.size(), big.size()) << c.name;
        for (const SunOutage& b : big) {
            bool matched = false;
            for (const SunOutage& s : small) {
                if (std::fabs(s.peak - b.peak) < 60) {
                    matched = true;
                    EXPECT_GT(s.end - s.start, b.end - b.start) << c.name;
                    EXPECT_NEAR(s.least_angle, b.least_angle, 1e-6) << c.name;
                }
            }
            EXPECT_TRUE(matched) << c.name;
        }
    }
}

// Fixed expectations, derived once and kept: from London, Astra 2 at 28.2E stands at
// azimuth 145.42, elevation 25.40, which the sun reaches about 10:08 UTC; the satellite's
// topocentric declination is about -7.6 degrees, which the sun has early in March and again
// in the middle of October. The closest days of 2027 (the least angle under 0.1 degrees)
// are 2 March and 12 October.
TEST(SunOutages, LondonAndAstraTwoIn2027) {
    const Case& c = cases[0];
    SunDirection sun(c.site);
    const auto found = outages(sun, satellite_direction(sun, c), half_power_beamwidth(0.8, 11.7), year_2027, year_2028);
    ASSERT_EQ(found.size(), 14u);
    const SunOutage* closest_spring = &found[0];
    const SunOutage* closest_autumn = &found.back();
    for (const SunOutage& o : found) {
        if (month_of(o.peak) <= 4 && o.least_angle < closest_spring->least_angle) closest_spring = &o;
        if (month_of(o.peak) >= 8 && o.least_angle < closest_autumn->least_angle) closest_autumn = &o;
    }
    EXPECT_NEAR(closest_spring->peak, 1803945600 + 10 * 3600 + 8 * 60 + 10, 5);   // 2027-03-02 10:08:10
    EXPECT_NEAR(closest_spring->least_angle, 0.0969, 1e-3);
    EXPECT_NEAR(closest_autumn->peak, 1823299200 + 9 * 3600 + 42 * 60 + 34, 5);   // 2027-10-12 09:42:34
    EXPECT_NEAR(closest_autumn->least_angle, 0.0695, 1e-3);
}

TEST(SunOutages, OnlyPeaksWithinThePeriodAreHandedOn) {
    const Case& c = cases[0];
    SunDirection sun(c.site);
    const Vector3 satellite = satellite_direction(sun, c);
    const double beamwidth = half_power_beamwidth(0.8, 11.7);
    // 2 March 2027 from 10:08:10 UTC on: the day's peak falls just before it.
    const auto after = outages(sun, satellite, beamwidth, 1803945600 + 36490 + 30, 1803945600 + 5 * 86400.0);
    ASSERT_FALSE(after.empty());
    EXPECT_GT(after.front().peak - 1803945600, 86400);
    const auto within = outages(sun, satellite, beamwidth, 1803945600, 1803945600 + 86400.0);
    ASSERT_EQ(within.size(), 1u);
}

}  // namespace
}  // namespace zenola::field
