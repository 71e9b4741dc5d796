/*
 * Gives the warble's pitch at an angle and the angle that follows; angle 1 gives 30 * 20.84,
 * rounded to 625 Hz.
 */
#include "console/control/warble.h"

#include <cmath>

#include "console/control/number_operations.h"

namespace zenola {

Integer16 warble_frequency(Single warble_angle) {
    return round_to_integer(Extended(30) * (Extended(20) + std::sin(Extended(warble_angle))));
}

Single next_warble_angle(Single warble_angle) { return store(Extended(warble_angle) + warble_step); }

}  // namespace zenola
