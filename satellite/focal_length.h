// The arithmetic of the focal length and F/D ratio calculator, free of any I/O. Each
// function gives the extended-precision value of its expression; the calculator stores
// it into its single.
#pragma once

#include "console/numbers/numbers.h"

namespace zenola::satellite {

// Diameter and depth are refused below one inch; one inch itself is accepted.
inline constexpr double smallest_dish_measure = 1;

// (diameter * diameter) / (depth * 16), both products and the quotient unrounded.
Extended focal_length_of(Single diameter, Single depth);

Extended fd_ratio_of(Single focal_length, Single diameter);

// (80 - length) / 2: the blanks that centre a description of `length` characters on an
// 80-column row; negative for a description longer than the row.
Extended centring_spaces_of(Single description_length);

}  // namespace zenola::satellite
