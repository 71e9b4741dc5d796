// Strings of the PC character set (bytes 0-255) and the operations the programs use
// on them.
#pragma once

#include <string>
#include <string_view>

#include "console/numbers/numbers.h"

namespace zenola {

// The one-character string of a code 0-255; any other code is error 5.
std::string char_string(Integer16 code);

// Byte-wise comparison as unsigned codes, then by length: negative, zero or positive.
int compare_strings(std::string_view a, std::string_view b);

// The first n characters of s (all of s when n is at least its length); n < 0 is error 5.
std::string left_string(std::string_view s, Integer16 n);
Integer16 string_length(std::string_view s);

}  // namespace zenola
