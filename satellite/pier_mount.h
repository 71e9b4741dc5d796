// The arithmetic of the pier mount calculator, free of any I/O. Each function gives the
// extended-precision value of its expression; the calculator stores it into its single.
#pragma once

#include "console/numbers/numbers.h"
#include "satellite/concrete_volume.h"

namespace zenola::satellite {

// The concrete calculators' pi: exactly 3.14159 as a double, not the look angles' value.
inline constexpr double pier_pi = 3.14159;

Extended pier_radius_of(Single diameter);  // diameter / 2
// radius * radius * 3.14159 * depth, multiplied in that order and rounded only when stored.
Extended pier_cubic_inches_of(Single radius, Single depth);
Extended pier_cubic_feet_of(Single cubic_inches, Single cubic_inches_per_foot);
Extended pier_cubic_yards_of(Single cubic_feet);  // cubic_feet / 27

// The pier's result is shown in cubic feet below one cubic yard, in cubic yards from
// there on; the choice is made on the cubic yards.
bool pier_shown_in_cubic_feet(Single cubic_yards);

}  // namespace zenola::satellite
