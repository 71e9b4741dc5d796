// The warble of the tool's warning: short tones whose pitch swings with the sine of an
// angle that steps from 1 while it is not above 30 radians, 42 tones from 570 to 630 Hz.
#pragma once

#include "console/numbers.h"

namespace zenola::satellite {

inline constexpr Single warble_start = 1;
inline constexpr Single warble_limit = 30;
inline constexpr Single warble_step = 0.7f;          // held as a single: 0.699999988...
inline constexpr Single warble_tone_length = 0.2f;  // clock ticks: 6 fine ticks each

// round_to_integer(30 * (20 + sin(angle))), worked out in extended precision.
Integer16 warble_frequency(Single angle);

// The angle after one step, the sum rounded to a single as it is stored.
Single next_warble_angle(Single angle);

}  // namespace zenola::satellite
