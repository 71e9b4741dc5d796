// The speaker: tones queued for the tone player, which sounds them one after another
// while the program goes on.
#pragma once

#include <cstdint>

#include "console/numbers/numbers.h"

namespace zenola {

// Queues a tone of `frequency` Hz for `length` clock ticks and returns at once unless 32
// tones already wait. A length of 0 stops the player. Length below 0 or above 67,108,864
// ticks, or a frequency below 37, is error 5.
void sound(Integer16 frequency, Extended length);

// The longest tone, in clock ticks.
inline constexpr Extended max_sound_length = 67108864;

// A length in clock ticks as the tone player counts it: x 32, to the nearest fine tick
// with ties to the even one, 0 becoming 1.
std::uint32_t fine_ticks_of_length(Extended clock_ticks);
// The timer divisor of a frequency of 37 Hz or more: 1193182 / frequency, remainder dropped.
std::uint16_t divisor_of_frequency(Integer16 frequency);

// Waits until every queued tone has sounded (shell and end_program do this).
void wait_until_sound_idle();
// Stops the player at once, silencing the speaker (clear_variables does this).
void stop_sound();

}  // namespace zenola
