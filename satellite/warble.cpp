/*
 * Turns an angle into a pitch swinging 30 Hz either side of 600; angle 1 gives 625.
 */
#include "satellite/warble.h"

#include <cmath>

namespace zenola::satellite {

Integer16 warble_frequency(Single angle) {
    return round_to_integer(Extended(30) * (Extended(20) + std::sin(Extended(angle))));
}

Single next_warble_angle(Single angle) { return store(Extended(angle) + Extended(warble_step)); }

}  // namespace zenola::satellite
