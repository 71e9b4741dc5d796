// The warble a wrong key gets, at the launcher's menu and in the satellite tool's
// warning: short tones whose pitch swings with the sine of an angle that steps from 1
// past 30 radians, 42 tones between 570 and 630 Hz.
#pragma once

#include "console/numbers/numbers.h"

namespace zenola {

inline constexpr Single warble_start = 1;
inline constexpr Single warble_limit = 30;
inline constexpr Single warble_step = 0.7f;          // held as a single: 0.699999988...
inline constexpr Single warble_tone_length = 0.2f;  // clock ticks: 6 fine ticks each

// round_to_integer(30 * (20 + sin(warble_angle))), worked out in extended precision.
Integer16 warble_frequency(Single warble_angle);

// The angle after one step, the sum rounded to a single as it is stored.
Single next_warble_angle(Single warble_angle);

}  // namespace zenola
