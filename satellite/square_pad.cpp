/*
 * Each operand is widened to Extended before the arithmetic, so a result is rounded to single only
 * when the caller stores it.
 */
#include "satellite/square_pad.h"

namespace zenola::satellite {

Extended pad_cubic_inches_of(Single length, Single width, Single depth) {
    return Extended(length) * Extended(width) * Extended(depth);
}

Extended pad_cubic_feet_of(Single cubic_inches) { return Extended(cubic_inches) / cubic_inches_in_a_cubic_foot; }

Extended pad_cubic_yards_of(Single cubic_feet) { return Extended(cubic_feet) / cubic_feet_in_a_cubic_yard; }

bool pad_shown_in_cubic_feet(Single cubic_feet) { return cubic_feet < 27; }

}  // namespace zenola::satellite
