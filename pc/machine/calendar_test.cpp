/*
 * Checks that turning a civil time into seconds since 1970 and back loses nothing, that the counts
 * themselves are right, and that a clock setting given as text is parsed strictly. A round trip
 * alone would still pass if both conversions were off by the same amount, so the second test
 * compares with fixed counts. The parser is then checked against the conversion that the first two
 * tests cover.
 */
#include "pc/machine/calendar.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace zenola::pc {
namespace {

TEST(Calendar, RoundTripsThroughLeapDaysAndCenturies) {
    const CivilTime times[] = {{1970, 1, 1, 0, 0, 0},    {1989, 3, 7, 14, 15, 0}, {1999, 12, 31, 23, 59, 59},
                               {2000, 1, 1, 0, 0, 0},    {2000, 2, 29, 12, 0, 0}, {2099, 12, 31, 23, 59, 59},
                               {1980, 1, 1, 0, 0, 0}};
    for (const auto& t : times) {
        const CivilTime back = civil_from_seconds(seconds_from_civil(t));
        EXPECT_EQ(back.year, t.year);
        EXPECT_EQ(back.month, t.month);
        EXPECT_EQ(back.day, t.day);
        EXPECT_EQ(back.hour, t.hour);
        EXPECT_EQ(back.minute, t.minute);
        EXPECT_EQ(back.second, t.second);
    }
    EXPECT_EQ(seconds_from_civil({2000, 1, 1, 0, 0, 0}) - seconds_from_civil({1999, 12, 31, 23, 59, 59}), 1);
}

// Seconds since 1970-01-01 00:00:00 on the proleptic Gregorian calendar, as POSIX counts them.
TEST(Calendar, CountsSecondsFromTheStartOf1970) {
    // Traced for 1989-03-07 14:15:00: 19 years with 5 leap days make 6940 days, and 65 more reach
    // 7 March, so the count is 7005 * 86400 + 51300 = 605283300.
    const struct {
        CivilTime time;
        std::int64_t seconds;
    } cases[] = {
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{1969, 12, 31, 23, 59, 59}, -1},
        {{2000, 3, 1, 0, 0, 0}, 951868800},           // the day after a leap day of a 400th year
        {{1989, 3, 7, 14, 15, 0}, 605283300},
        {{1, 1, 1, 0, 0, 0}, -62135596800},           // the first second a clock setting may name
        {{9999, 12, 31, 23, 59, 59}, 253402300799},  // and the last
    };
    for (const auto& c : cases) {
        EXPECT_EQ(seconds_from_civil(c.time), c.seconds) << c.time.year;
        const CivilTime back = civil_from_seconds(c.seconds);
        EXPECT_EQ((std::array{back.year, back.month, back.day, back.hour, back.minute, back.second}),
                  (std::array{c.time.year, c.time.month, c.time.day, c.time.hour, c.time.minute, c.time.second}));
    }
}

TEST(Calendar, ClockSettingIsCheckedFieldByField) {
    EXPECT_EQ(parse_clock_setting("1989-03-07 14:15:00"), seconds_from_civil({1989, 3, 7, 14, 15, 0}));
    // 1989 is no leap year, so its 29 February is refused, as are hour 24 and second 60, each one
    // past the last valid value.
    for (const char* bad : {"", "1989-03-07", "1989-13-07 14:15:00", "1989-02-29 00:00:00",
                            "1989-03-07 24:00:00", "1989-03-07T14:15:00", "19a9-03-07 14:15:00",
                            "1989-03-07 14:15:60"}) {
        EXPECT_EQ(parse_clock_setting(bad), std::nullopt) << bad;
    }
    // 2000 divides by 400, so it keeps its leap day.
    EXPECT_NE(parse_clock_setting("2000-02-29 00:00:00"), std::nullopt);
}

}  // namespace
}  // namespace zenola::pc
