/*
 * Checks a tone's length and frequency, then queues it on the speaker as a timer divisor and a
 * count of fine ticks.
 */
#include "console/control/sound.h"

#include <cfenv>
#include <cmath>

#include "console/control/fatal_error.h"
#include "pc/sound/speaker.h"

namespace zenola {

std::uint32_t fine_ticks_of_length(Extended clock_ticks) {
    const int saved = std::fegetround();
    // nearbyint follows the current rounding mode, so the caller's mode is set aside for this one
    // call.
    std::fesetround(FE_TONEAREST);
    const Extended fine = std::nearbyint(clock_ticks * 32);
    std::fesetround(saved);
    return fine < 1 ? 1 : static_cast<std::uint32_t>(fine);
}

std::uint16_t divisor_of_frequency(Integer16 frequency) {
    return static_cast<std::uint16_t>(1193182 / frequency);
}

void sound(Integer16 frequency, Extended length) {
    // The negated test also refuses a NaN length.
    if (!(length >= 0 && length <= max_sound_length)) fatal_error(error::illegal_function_call, ErrorPlace::sound_length);
    if (length == 0) {
        pc::speaker_stop();
        return;
    }
    // Tested after the zero length, so a stop works with any frequency.
    if (frequency < 37) fatal_error(error::illegal_function_call, ErrorPlace::sound_frequency);
    pc::speaker_queue({divisor_of_frequency(frequency), fine_ticks_of_length(length), 0});
}

void wait_until_sound_idle() { pc::speaker_wait_idle(); }

void stop_sound() { pc::speaker_stop(); }

}  // namespace zenola
