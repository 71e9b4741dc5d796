// Numbers as the programs see them: every variable a single, every expression evaluated
// in 80-bit extended precision and rounded to single only when stored; the free format
// and picture format that every shown number goes through; text to number and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/error_place.h"

namespace zenola {

using Single = float;
using Extended = long double;  // x87 80-bit extended on x86-64
using Integer16 = std::int16_t;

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

void print_number(Extended x);
std::string number_string(Extended x);

// The number at the start of `text`; 0 when there is none. Never fails.
Extended value_of(std::string_view text);

// The number value_of reads, and how many bytes of `text` it takes, the blanks before it
// included; a length of 0 (and the value 0) when the text does not begin with a number of
// the accepted shape: no digit, more than 18 digits, an exponent without a digit or one
// beyond the range. A program that reads an answer of its own shape starts from this.
struct NumberAtStart {
    Extended value;
    std::size_t length;
};
NumberAtStart number_at_start(std::string_view text);

Extended floor_int(Extended x);  // the whole part, cut toward zero
Integer16 round_to_integer(Extended x);
Extended power(Extended base, Extended exponent);

// Prints x through a picture format such as "###.## INCHES" (one number per statement).
void print_using(std::string_view format, Extended x);

// The piece of text print_using / printer_using hand on for one number; its error is at
// `place`, the operation showing the number.
std::string picture_text(std::string_view format, Extended x, ErrorPlace place = ErrorPlace::picture_text);

}  // namespace zenola
