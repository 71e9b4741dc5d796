// The arithmetic rules behind the number operations, free of I/O: storing into a single,
// division, rounding to a 16-bit integer, powers, and decimal scaling. Each returns the
// value or the number of the error the console operation reports.
#pragma once

#include "console/numbers/checked.h"
#include "console/numbers/numbers.h"

namespace zenola {

// The fault, if any, that the evaluation of an expression raised on its way: it names
// the error of a result that is infinite or not a number.
enum class ArithmeticFault { none, division_by_zero, overflow };

// True when the value is finite and stays so rounded to single: below the largest single
// and half a unit of its last place in size. A program that must not end on an entry
// beyond the range asks this before it stores the entry.
bool fits_in_single(Extended value);

// Rounds to single, nearest with ties to even; tiny values become denormals or zero.
// A value that rounds beyond the largest single is error 6. An infinity, or a value
// that is not a number, is error 11 after a division by zero, error 6 after an
// overflow; otherwise an infinity is error 6 and not a number error 5.
Checked<Single> single_of(Extended value, ArithmeticFault fault);

// a / b; any zero divisor (0/0 included) is error 11, a quotient beyond the extended
// range error 6.
Checked<Extended> quotient_of(Extended a, Extended b);

// The 16-bit integer nearest to x, ties to even; outside -32768..32767 (or not a number)
// is error 6.
Checked<Integer16> integer16_of(Extended x);

// base raised to exponent. Whole exponents of moderate size go by repeated squaring in
// extended precision (so base^2 is base * base rounded once), with the reciprocal for a
// negative exponent; others through exp(exponent * ln(base)), also in extended precision.
// A negative base with a fraction exponent is error 5; zero to a negative power is a
// division by zero (error 11); a result beyond the extended range is error 6.
Checked<Extended> power_of(Extended base, Extended exponent);

// value * 10^n. Up to 10^64 the power is a correctly rounded constant, so scaling into
// the range of sixteen digits costs one rounding; larger powers are built from pieces.
Extended times_power_of_ten(Extended value, int n);

}  // namespace zenola
