// Units shared by the two concrete calculators.
#pragma once

#include "console/numbers/numbers.h"

namespace zenola::satellite {

// Measures below 0.01 inch are refused. The limit stays a double and is compared with
// the entry as stored in its single, so an entry of 0.01 (0.0099999998 as a single) is
// refused and 0.010000001 is the smallest accepted.
inline constexpr double smallest_concrete_measure = 0.01;

// 12 * 12 * 12, formed as a whole-number product.
inline constexpr int cubic_inches_in_a_cubic_foot = 12 * 12 * 12;
inline constexpr int cubic_feet_in_a_cubic_yard = 27;

}  // namespace zenola::satellite
