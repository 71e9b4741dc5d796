// The clock of the warning's pause.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "satellite/warning_pause.h"

namespace zenola::satellite {
namespace {

// Readings of timer_seconds, one clock tick apart, from `start` onwards, with the day
// starting again from 0 after the last tick before midnight.
struct TickingClock {
    static constexpr Extended tick = 0.05492549321979919L;
    static constexpr Extended day = 86400;
    Extended now;
    Extended read() {
        const Extended reading = now;
        now += tick;
        if (now >= day) now -= day;
        return reading;
    }
};

// Runs the warning's pause on `clock` and gives the seconds it lasted.
Extended pause_length(TickingClock clock) {
    RunningSeconds seconds;
    const Extended first = seconds.next(clock.read());
    const Single target = static_cast<Single>(std::trunc(first) + 3);
    Extended last = first;
    for (int reads = 0; std::trunc(last) < target; ++reads) {
        if (reads > 1000) ADD_FAILURE() << "the pause did not end";
        if (reads > 1000) break;
        last = seconds.next(clock.read());
    }
    return last - first;
}

// The readings step by clock ticks, so a pause may overrun its whole second by one tick.
constexpr Extended at_most_three = 3 + TickingClock::tick;

TEST(WarningPause, LastsTwoToThreeSecondsByTheWholeSecond) {
    struct Case {
        Extended start;
        Extended shortest, longest;
    };
    const Case cases[] = {
        {100.02L, 2.9L, at_most_three},    // begun early in a second: nearly three seconds
        {100.90L, 2.1L, 2.15L},            // begun late in a second: just over two
        {86397.5L, 2.4L, 2.6L},            // ends on the last whole second of the day
        {86398.5L, 2.4L, at_most_three},   // runs across midnight
        {86399.9L, 2.0L, at_most_three},   // begun in the last tick of the day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.start));
        const Extended length = pause_length({c.start});
        EXPECT_GE(length, c.shortest);
        EXPECT_LE(length, c.longest);
    }
}

TEST(WarningPause, ReadingsRunOnPastMidnight) {
    RunningSeconds seconds;
    EXPECT_EQ(seconds.next(86399.5L), 86399.5L);
    EXPECT_EQ(seconds.next(86399.9L), 86399.9L);
    const Extended after_midnight = seconds.next(0.02L);
    EXPECT_GT(after_midnight, 86399.9L);
    EXPECT_LT(after_midnight, 86400.1L);
    EXPECT_NEAR(static_cast<double>(seconds.next(1.02L) - after_midnight), 1.0, 1e-9);
}

}  // namespace
}  // namespace zenola::satellite
