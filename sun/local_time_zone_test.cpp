// Zone names and local days through the system's tzdata (the tzdata package, which the C
// library's own time functions read).
#include "sun/local_time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zenola::sun {
namespace {

using namespace std::chrono;

TEST(LocalTimeZone, OnlyPlainNamesOfTheSystemsZonesAreTaken) {
    const struct {
        const char* name;
        bool taken;
    } cases[] = {
        {"Europe/London", true},
        {"America/Argentina/Buenos_Aires", true},
        {"Etc/GMT+5", true},
        {"UTC", true},
        {"Europe/Atlantis", false},
        {"europe/london", false},  // the files' names are as they are
        {"/usr/share/zoneinfo/Europe/London", false},
        {"../zoneinfo/Europe/London", false},
        {"Europe/../Europe/London", false},
        {"Europe//London", false},
        {"Europe/London/", false},
        {".hidden", false},
        {"right/Europe/London", false},
        {"Europe/London\n", false},
        {"CET-1CEST", false},  // a rule, not a file of the tzdata
        {"Europe", false},     // a folder
        {"zone.tab", false},   // a file of the tzdata, not a zone
        {"", false},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_EQ(LocalTimeZone::named(c.name, fault).has_value(), c.taken) << c.name << ": " << fault;
        EXPECT_EQ(fault.empty(), c.taken) << c.name;
    }
}

TEST(LocalTimeZone, DaysBeginWhereTheZonesClockTurnsToThem) {
    const struct {
        const char* zone;
        year_month_day day;
        UtcSeconds start;   // the day's first second, UTC
        double hours;       // its length
    } cases[] = {
        {"UTC", {year{2027}, month{3}, day{2}}, 1803945600, 24},
        {"Europe/London", {year{2027}, month{6}, day{1}}, 1811808000 - 3600, 24},
        {"Europe/London", {year{2027}, month{3}, day{28}}, 1806192000, 23},  // clocks go forward at 01:00
        {"Australia/Sydney", {year{2027}, month{4}, day{4}}, 1806757200, 25},  // AEDT to AEST at 03:00
        // Brazil's summer time began at midnight: 4 November 2018 began at 01:00 local.
        {"America/Sao_Paulo", {year{2018}, month{11}, day{4}}, 1541300400, 23},
        {"Pacific/Kiritimati", {year{2027}, month{1}, day{1}}, 1798761600 - 14 * 3600, 24},
    };
    for (const auto& c : cases) {
        std::string fault;
        const auto zone = LocalTimeZone::named(c.zone, fault);
        ASSERT_TRUE(zone) << fault;
        zone->use();
        const UtcSeconds start = zone->day_start(c.day);
        EXPECT_EQ(start, c.start) << c.zone;
        EXPECT_EQ(zone->day_start(year_month_day(sys_days(c.day) + days{1})) - start, c.hours * 3600) << c.zone;
        const LocalTime first = zone->local(start);
        EXPECT_EQ(first.day, c.day) << c.zone;
        EXPECT_EQ(zone->local(start - 1).day, year_month_day(sys_days(c.day) - days{1})) << c.zone;
    }
}

TEST(LocalTimeZone, LocalTimesNameTheZonesAbbreviation) {
    std::string fault;
    const auto london = LocalTimeZone::named("Europe/London", fault);
    ASSERT_TRUE(london);
    london->use();
    const LocalTime winter = london->local(1803982090.6);  // 2027-03-02T10:08:10.6Z
    EXPECT_EQ(winter.hour, 10);
    EXPECT_EQ(winter.minute, 8);
    EXPECT_EQ(winter.second, 11);
    EXPECT_EQ(winter.abbreviation, "GMT");
    const LocalTime summer = london->local(1811808000 + 10 * 3600 + 40 * 60);  // 2027-06-01T10:40Z
    EXPECT_EQ(summer.hour, 11);
    EXPECT_EQ(summer.abbreviation, "BST");
}

TEST(LocalTimeZone, TheSystemsZoneComesFromTzFirst) {
    const char* saved = std::getenv("TZ");
    const std::string kept = saved ? saved : "";
    std::string fault;
    ::setenv("TZ", ":Asia/Tokyo", 1);
    auto zone = LocalTimeZone::system(fault);
    ASSERT_TRUE(zone) << fault;
    EXPECT_EQ(zone->name(), "Asia/Tokyo");
    ::setenv("TZ", "../../etc/passwd", 1);
    EXPECT_FALSE(LocalTimeZone::system(fault));
    EXPECT_NE(fault.find("TZ"), std::string::npos);
    ::unsetenv("TZ");
    EXPECT_TRUE(LocalTimeZone::system(fault)) << fault;  // the machine's own (a link into the tzdata)
    if (saved) ::setenv("TZ", kept.c_str(), 1);
}

}  // namespace
}  // namespace zenola::sun
