// The line rules the screen and the printer share, on a line of `width` columns counted
// from 0: whether a text is moved to a new line so that it is not split, and how far a
// zone advance goes. Pure arithmetic, no device.
#pragma once

#include <cstddef>

namespace zenola {

inline constexpr int print_zone_width = 14;

// A text of `length` at `column` starts a new line first when it would run past the end
// of the line but would fit on a line of its own. An empty text never does.
constexpr bool starts_new_line(int column, std::size_t length, int width) {
    return length > 0 && length <= static_cast<std::size_t>(width) &&
           static_cast<std::size_t>(column) + length > static_cast<std::size_t>(width);
}

// Spaces to the next print zone from `column`, 1 to 14; 0 when the advance ends the line
// instead (no room for a whole zone after it).
constexpr int zone_spaces(int column, int width) {
    const int n = print_zone_width - column % print_zone_width;
    return column + n + print_zone_width >= width ? 0 : n;
}

}  // namespace zenola
