// The 80 x 25 text screen: the operations every program draws with. Each one changes
// the machine's video memory and cursor by the output rule and then shows the result.
#pragma once

#include <optional>
#include <string_view>

#include "console/numbers/numbers.h"

namespace zenola {

void clear_screen();
// An omitted coordinate keeps its current value; a row outside 1-25 or a column outside
// 1-80 is error 5.
void locate(std::optional<Integer16> row, std::optional<Integer16> column = std::nullopt);
void print_text(std::string_view text);
void print_newline();
void print_zone();
void print_spaces(Integer16 count);

// A number in free format, examining the break flag first.
void print_number(Extended x);
// A number through a picture format such as "###.## INCHES" (one number per statement).
void print_using(std::string_view format, Extended x);

}  // namespace zenola
