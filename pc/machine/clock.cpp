/*
 * Reads the time from one of two sources, chosen by the machine's scripted flag: the host's
 * clocks, or a count of fine ticks that moves only through advance_virtual_clock. Both end in the
 * same kind of reading, with the ticks worked out from the second of the day. The count lives in
 * the machine, while the listener belongs to this process alone.
 */
#include "pc/machine/clock.h"

#include <cmath>
#include <ctime>

#include "pc/machine/calendar.h"
#include "pc/machine/session.h"

namespace zenola::pc {
namespace {

FineTickListener fine_tick_listener = nullptr;

std::uint32_t ticks_of_day(long double seconds_of_day) {
    const auto ticks = static_cast<std::uint32_t>(seconds_of_day / clock_tick_seconds);
    // A full day holds about 1573042.7 ticks, more than clock_ticks_per_day, so roughly the last
    // 0.15 s before midnight stays at 1573039.
    return ticks < clock_ticks_per_day ? ticks : clock_ticks_per_day - 1;
}

ClockReading reading(const CivilTime& t, long double seconds_of_day) {
    return {t.year, t.month, t.day, t.hour, t.minute, t.second, ticks_of_day(seconds_of_day)};
}

}  // namespace

ClockReading read_clock() {
    const Machine& m = machine();
    if (m.scripted) {
        // Worked out from the whole count each time, so rounding does not add up: 582 ticks are
        // still 0.999 s, 583 are 1.0007 s.
        const long double elapsed = static_cast<long double>(m.fine_ticks) * 2048 / 1193182;
        const auto whole = static_cast<std::int64_t>(std::floor(elapsed));
        const std::int64_t now = m.clock_start_seconds + whole;
        const CivilTime t = civil_from_seconds(now);
        const long double of_day = (t.hour * 3600 + t.minute * 60 + t.second) + (elapsed - whole);
        return reading(t, of_day);
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    const CivilTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                      local.tm_hour,        local.tm_min,     local.tm_sec};
    const long double of_day = (t.hour * 3600 + t.minute * 60 + t.second) + now.tv_nsec / 1e9L;
    return reading(t, of_day);
}

std::uint64_t session_fine_ticks() {
    const Machine& m = machine();
    if (m.scripted) return m.fine_ticks;
    const long double elapsed = (monotonic_nanoseconds() - m.monotonic_origin_ns) / 1e9L;
    return static_cast<std::uint64_t>(elapsed / fine_tick_seconds);
}

void advance_virtual_clock() {
    Machine& m = machine();
    // Counted first, so that the listener gets the new tick's number.
    ++m.fine_ticks;
    if (fine_tick_listener != nullptr) fine_tick_listener(m.fine_ticks);
}

void set_fine_tick_listener(FineTickListener listener) { fine_tick_listener = listener; }

}  // namespace zenola::pc
