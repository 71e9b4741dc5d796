// The first parallel printer: reports sent byte by byte with the printer's own column
// and zone rules, CR LF line ends, and a status check after every byte.
#pragma once

#include <source_location>
#include <string_view>

#include "console/numbers.h"

namespace zenola {

void printer_text(std::string_view text, std::source_location where = std::source_location::current());
void printer_number(Extended x, std::source_location where = std::source_location::current());
void printer_newline(std::source_location where = std::source_location::current());
void printer_zone(std::source_location where = std::source_location::current());
void printer_using(std::string_view format, Extended x,
                   std::source_location where = std::source_location::current());

}  // namespace zenola
