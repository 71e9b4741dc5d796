// The first parallel printer: reports sent byte by byte with the printer's own column
// and zone rules, CR LF line ends, and a status check after every byte.
#pragma once

#include <string_view>

#include "console/numbers/numbers.h"

namespace zenola {

void printer_text(std::string_view text);
void printer_number(Extended x);
void printer_newline();
void printer_zone();
void printer_using(std::string_view format, Extended x);

}  // namespace zenola
