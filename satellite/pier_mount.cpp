/*
 * Chains a cylinder's volume from diameter to cubic yards, each step taking the single its caller
 * stored from the step before.
 */
#include "satellite/pier_mount.h"

namespace zenola::satellite {

Extended pier_radius_of(Single diameter) { return Extended(diameter) / 2; }

Extended pier_cubic_inches_of(Single radius, Single depth) {
    return Extended(radius) * Extended(radius) * Extended(pier_pi) * Extended(depth);
}

Extended pier_cubic_feet_of(Single cubic_inches, Single cubic_inches_per_foot) {
    return Extended(cubic_inches) / Extended(cubic_inches_per_foot);
}

Extended pier_cubic_yards_of(Single cubic_feet) { return Extended(cubic_feet) / cubic_feet_in_a_cubic_yard; }

// Exactly 1 counts as yards: 13.5 cubic feet is 0.5 yard and shows in feet, 27 shows in yards.
bool pier_shown_in_cubic_feet(Single cubic_yards) { return cubic_yards < 1; }

}  // namespace zenola::satellite
