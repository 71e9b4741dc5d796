#include "pc/machine/calendar.h"

#include <gtest/gtest.h>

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

TEST(Calendar, ClockSettingIsCheckedFieldByField) {
    EXPECT_EQ(parse_clock_setting("1989-03-07 14:15:00"), seconds_from_civil({1989, 3, 7, 14, 15, 0}));
    for (const char* bad : {"", "1989-03-07", "1989-13-07 14:15:00", "1989-02-29 00:00:00",
                            "1989-03-07 24:00:00", "1989-03-07T14:15:00", "19a9-03-07 14:15:00",
                            "1989-03-07 14:15:60"}) {
        EXPECT_EQ(parse_clock_setting(bad), std::nullopt) << bad;
    }
    EXPECT_NE(parse_clock_setting("2000-02-29 00:00:00"), std::nullopt);
}

}  // namespace
}  // namespace zenola::pc
