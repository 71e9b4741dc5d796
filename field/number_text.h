// Numbers and names as the field commands' outputs write them: fixed decimals, hemisphere
// letters, the shortest exact form, a name's width on a terminal. Free of I/O.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zenola::field {

// The value with `decimals` decimals; one that rounds to zero has no sign.
std::string fixed_text(double value, int decimals);

// The value's size with `decimals` decimals and the letter of its side (N or S, E or W);
// no letter on zero.
std::string hemisphere_text(double value, char positive, char negative, int decimals);

// The shortest text that reads back as the same double.
std::string full_number(double value);

// The width a name takes on a terminal: its UTF-8 characters, not its bytes.
std::size_t shown_width(std::string_view text);

}  // namespace zenola::field
