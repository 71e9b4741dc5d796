/*
 * Turns text, numbers and picture-formatted numbers into printer bytes through one shared
 * PrinterColumn, so the column carries over from call to call, and passes any status but ready to
 * fatal_error with the caller's source location.
 */
#include "console/printer.h"

#include "console/fatal_error.h"
#include "console/keyboard.h"
#include "console/printer_column.h"
#include "platform/printer_port.h"

namespace zenola {
namespace {

PrinterColumn printer_line;  // column 0 when the program starts

void send(const std::string& bytes, std::source_location where) {
    switch (platform::printer_send(bytes)) {
        case platform::PrinterStatus::ready: return;
        case platform::PrinterStatus::out_of_paper: fatal_error(error::out_of_paper, where);
        case platform::PrinterStatus::io_error: fatal_error(error::device_io_error, where);
        case platform::PrinterStatus::time_out: fatal_error(error::device_timeout, where);
    }
}

}  // namespace

void printer_text(std::string_view text, std::source_location where) {
    // Stands before printer_line counts the text, so a break that ends the call here leaves the
    // column as it was. Line ends and zone moves do not examine the flag.
    examine_break_flag();
    send(printer_line.text(text), where);
}

void printer_number(Extended x, std::source_location where) {
    examine_break_flag();
    send(printer_line.text(free_format(x, where)), where);
}

void printer_newline(std::source_location where) { send(printer_line.line_end(), where); }

void printer_zone(std::source_location where) { send(printer_line.zone(), where); }

void printer_using(std::string_view format, Extended x, std::source_location where) {
    examine_break_flag();
    send(printer_line.text(picture_text(format, x, where)), where);
}

}  // namespace zenola
