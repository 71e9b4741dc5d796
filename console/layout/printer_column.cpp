/*
 * Turns text, line ends and zone moves into the bytes to send, counting in column_ so that each
 * call picks up where the last one stopped on the line.
 */
#include "console/layout/printer_column.h"

#include "console/layout/line_rule.h"

namespace zenola {

std::string PrinterColumn::text(std::string_view text) {
    std::string bytes;
    if (starts_new_line(column_, text.size(), printer_width)) bytes += line_end();
    for (const char c : text) {
        bytes += c;
        // The reset at 80 keeps column_ below 80 between calls.
        if (++column_ == printer_width) bytes += line_end();
    }
    return bytes;
}

std::string PrinterColumn::line_end() {
    column_ = 0;
    return std::string(printer_line_end);
}

std::string PrinterColumn::zone() {
    const int spaces = zone_spaces(column_, printer_width);
    if (spaces == 0) return line_end();
    column_ += spaces;
    return std::string(static_cast<std::size_t>(spaces), ' ');
}

}  // namespace zenola
