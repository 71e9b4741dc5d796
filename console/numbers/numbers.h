// Numbers as the programs see them: every variable a single, every expression evaluated
// in 80-bit extended precision and rounded to single only when stored; and the number a
// text begins with. The number rules below (arithmetic, the free and picture formats)
// work on these types, free of I/O.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zenola {

using Single = float;
using Extended = long double;  // x87 80-bit extended on x86-64
using Integer16 = std::int16_t;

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

}  // namespace zenola
