// How a site answered in degrees, minutes and seconds becomes the radians the look-angle
// computation reads. Every step is stored as a single before the next one reads it.
#pragma once

#include "console/numbers.h"

namespace zenola::satellite {

// Pi as the calculator writes it, eight digits, taking part as a 64-bit real.
inline constexpr double written_pi = 3.1415927;
// Added to every seconds answer before it is turned into degrees, so that a site entered
// in whole seconds never lies exactly on the equator or under a catalogue satellite.
inline constexpr double seconds_offset = 0.11;

// 180 / 3.1415927 as a single: 57.295780181884766.
Single degrees_per_radian_of_written_pi();

// minutes / 60 + combined.
Single add_minutes(Single combined, Single minutes);

// (seconds + 0.11) / 3600 + combined; the sum with 0.11 is itself held as a single.
Single add_seconds(Single combined, Single seconds);

// degrees / degrees_per_radian.
Single to_radians(Single degrees, Single degrees_per_radian);

}  // namespace zenola::satellite
