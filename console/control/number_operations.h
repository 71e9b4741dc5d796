// The number operations of the console: each applies a number rule and turns the rule's
// error into the fatal error report at the place of the operation that found it.
#pragma once

#include <string>
#include <string_view>

#include "console/control/error_place.h"
#include "console/numbers/numbers.h"

namespace zenola {

// Rounds an extended value to single (nearest, ties to even) for storing in a variable;
// the store ends the statement, where its arithmetic faults are reported. A value beyond
// the range of a single is error 6; a value that is not a number is error 5; a result
// that is infinite or not a number because a division by zero (a plain "/") made it is
// error 11, because an extended overflow made it error 6. Programs divide with `divide`,
// which also makes 0/0 error 11.
Single store(Extended value);

// a / b in extended precision; a zero divisor (0/0 included) is error 11.
Extended divide(Extended a, Extended b);

// The free-format text: sign place, up to 16 significant digits, one trailing blank.
// An infinite or undefined value is error 6, at `place`: the operation showing the number.
std::string free_format(Extended x, ErrorPlace place = ErrorPlace::free_format);

std::string number_string(Extended x);

Extended floor_int(Extended x);  // the whole part, cut toward zero
Integer16 round_to_integer(Extended x);
Extended power(Extended base, Extended exponent);

// The piece of text print_using / printer_using hand on for one number; its error is at
// `place`, the operation showing the number.
std::string picture_text(std::string_view format, Extended x, ErrorPlace place = ErrorPlace::picture_text);

}  // namespace zenola
