// How a site answered in degrees, minutes and seconds becomes the radians the look-angle
// computation reads. Every step is stored as a single before the next one reads it.
#pragma once

#include "console/numbers/numbers.h"

namespace zenola::satellite {

// Pi as the calculator writes it, eight digits, taking part as a 64-bit real.
inline constexpr double written_pi = 3.1415927;
// Added to every seconds answer before it is turned into degrees, so that a site entered
// in whole seconds never lies exactly on the equator or under a catalogue satellite; it
// moves the site away from the equator and Greenwich on the side of the degrees' sign.
inline constexpr double seconds_offset = 0.11;

// 180 / 3.1415927 as a single: 57.295780181884766.
Single degrees_per_radian_of_written_pi();

// Minutes and seconds take the sign of the degrees they follow, which the combined value
// keeps from the degrees on (a negative zero included: "-0" degrees and 30 minutes are
// -0.5 degrees). South of the equator or east of Greenwich every step is the one north or
// west with the signs turned over, so a site and its mirror image combine to the same size.

// combined + minutes / 60, or combined - minutes / 60 when combined is negative.
Single add_minutes(Single combined, Single minutes);

// combined + (seconds + 0.11) / 3600, or combined - (seconds + 0.11) / 3600 when combined
// is negative; the sum with 0.11 is itself held as a single.
Single add_seconds(Single combined, Single seconds);

// degrees / degrees_per_radian.
Single to_radians(Single degrees, Single degrees_per_radian);

}  // namespace zenola::satellite
