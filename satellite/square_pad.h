// The arithmetic of the square pad calculator, free of any I/O. Each function gives the
// extended-precision value of its expression; the calculator stores it into its single.
#pragma once

#include "console/numbers/numbers.h"
#include "satellite/concrete_volume.h"

namespace zenola::satellite {

// length * width * depth, multiplied in that order and rounded only when stored.
Extended pad_cubic_inches_of(Single length, Single width, Single depth);
Extended pad_cubic_feet_of(Single cubic_inches);  // cubic_inches / 1728
Extended pad_cubic_yards_of(Single cubic_feet);   // cubic_feet / 27

// The pad's result is shown in cubic feet below 27 of them, in cubic yards from there on.
bool pad_shown_in_cubic_feet(Single cubic_feet);

}  // namespace zenola::satellite
