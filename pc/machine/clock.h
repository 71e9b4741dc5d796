// The machine's clock and calendar. In a terminal run this is the host's local time; in
// a scripted run a virtual clock that starts at ZENOLA_CLOCK and moves one fine tick
// (2048/1193182 s) each time a program waits.
#pragma once

#include <cstdint>

namespace zenola::pc {

inline constexpr double fine_tick_seconds = 2048.0 / 1193182.0;
inline constexpr double clock_tick_seconds = 65536.0 / 1193182.0;
inline constexpr std::uint32_t clock_ticks_per_day = 1573040;  // 0x1800B0: the PC's midnight

struct ClockReading {
    int year, month, day;
    int hour, minute, second;
    std::uint32_t ticks_since_midnight;  // whole clock ticks, 0 .. clock_ticks_per_day-1
};

ClockReading read_clock();

// Fine ticks since the session began, on the clock the session runs on.
std::uint64_t session_fine_ticks();

// The virtual clock of a scripted run moves on by one fine tick (the tick listener hears
// of it). A program waits for the clock through the backend (wait_for_clock), which in a
// terminal run gives the host clock a moment instead.
void advance_virtual_clock();

// Called on every fine tick of the virtual clock, as the PC's timer interrupt would be;
// the tone player hangs on it in a scripted run.
using FineTickListener = void (*)(std::uint64_t now_fine_ticks);
void set_fine_tick_listener(FineTickListener listener);

}  // namespace zenola::pc
