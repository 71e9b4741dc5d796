#include "console/control/date_and_time.h"

#include "console/control/number_operations.h"
#include "console/control/scripted_session.h"
#include "pc/machine/calendar.h"

namespace zenola {
namespace {

// 65536/1193180 s, held in double precision as the PC's clock count is scaled.
constexpr Extended tick = 0.05492549321979919;

// The virtual clock of the test's session, set to a chosen moment.
class Clock : public testing::ScriptedSession {
  protected:
    void TearDown() override {
        machine().clock_start_seconds = saved_start;
        machine().fine_ticks = saved_ticks;
    }
    // `fine_ticks` past the whole second given.
    void set_clock(pc::CivilTime t, std::uint64_t fine_ticks = 0) {
        machine().clock_start_seconds = pc::seconds_from_civil(t);
        machine().fine_ticks = fine_ticks;
    }

    std::int64_t saved_start = machine().clock_start_seconds;
    std::uint64_t saved_ticks = machine().fine_ticks;
};

TEST_F(Clock, DateHasTwoDigitFieldsAndTheFullYear) {
    struct Case {
        pc::CivilTime when;
        const char* date;
    } cases[] = {
        {{1989, 3, 7, 14, 15, 0}, "03-07-1989"},  {{1999, 12, 31, 23, 59, 59}, "12-31-1999"},
        {{2000, 1, 1, 0, 0, 0}, "01-01-2000"},    {{1980, 1, 1, 0, 0, 0}, "01-01-1980"},
        {{2099, 12, 31, 12, 0, 0}, "12-31-2099"}, {{2009, 10, 5, 12, 0, 0}, "10-05-2009"},
    };
    for (const auto& c : cases) {
        set_clock(c.when);
        EXPECT_EQ(date_string(), c.date);
    }
}

TEST_F(Clock, TimeIsHoursMinutesAndSecondsWithLeadingZeros) {
    struct Case {
        pc::CivilTime when;
        const char* time;
    } cases[] = {
        {{1989, 3, 7, 14, 15, 0}, "14:15:00"},
        {{1989, 3, 7, 0, 0, 0}, "00:00:00"},
        {{1989, 3, 7, 9, 5, 7}, "09:05:07"},
        {{1989, 3, 7, 23, 59, 59}, "23:59:59"},
    };
    for (const auto& c : cases) {
        set_clock(c.when);
        EXPECT_EQ(time_string(), c.time);
    }
}

TEST_F(Clock, TimerCountsWholeClockTicksSinceMidnight) {
    // 0.9 s past 23:59:59: the last clock tick of the day.
    set_clock({1999, 12, 31, 23, 59, 59}, 524);
    const Single last = store(timer_seconds());
    EXPECT_NEAR(last, 86399.94, 0.01);
    EXPECT_EQ(floor_int(last), 86399) << "the whole part of a stored reading is exact";
    // The day holds 1573040 clock ticks; the last moments before midnight stay in the last.
    set_clock({1999, 12, 31, 23, 59, 59}, 577);
    EXPECT_EQ(timer_seconds(), 1573039 * tick);

    // Just after midnight the count starts again.
    set_clock({2000, 1, 1, 0, 0, 0});
    EXPECT_EQ(timer_seconds(), 0);

    // A quarter past two: 51300 s is 933994.09 ticks of 65536/1193182 s, counted whole.
    set_clock({1989, 3, 7, 14, 15, 0});
    EXPECT_EQ(timer_seconds(), 933994 * tick);
}

TEST_F(Clock, TimerMovesInWholeClockTicks) {
    set_clock({1989, 3, 7, 14, 15, 0});
    EXPECT_EQ(timer_seconds(), 933994 * tick);
    // Each reading is a wait of one fine tick: the count moves on within 32 readings,
    // by exactly one clock tick.
    int readings = 0;
    Extended next = 0;
    do {
        next = timer_seconds();
    } while (next == 933994 * tick && ++readings < 100);
    EXPECT_LE(readings, 32);
    EXPECT_EQ(next, 933995 * tick);
}

}  // namespace
}  // namespace zenola
