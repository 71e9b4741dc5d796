#include "console/control/date_and_time.h"

#include <cstdio>

#include "pc/backend/backend.h"
#include "pc/machine/clock.h"

namespace zenola {
namespace {

std::string two_digits(int value) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", value % 100);
    return text;
}

}  // namespace

std::string date_string() {
    const auto now = pc::read_clock();
    return two_digits(now.month) + "-" + two_digits(now.day) + "-" + two_digits(now.year / 100) +
           two_digits(now.year % 100);
}

std::string time_string() {
    const auto now = pc::read_clock();
    return two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second);
}

Extended timer_seconds() {
    // Reading the clock is a wait for it: the virtual clock moves on, and a program that
    // reads it in a loop gives the host a moment instead of spinning.
    pc::wait_for_clock();
    constexpr double seconds_per_tick = 0.05492549321979919;  // 65536 / 1193180
    return static_cast<Extended>(pc::read_clock().ticks_since_midnight) * seconds_per_tick;
}

}  // namespace zenola
