#include "console/control/printer.h"

#include <cstdint>
#include <deque>

#include "console/control/fatal_error.h"
#include "console/control/keyboard.h"
#include "console/control/number_operations.h"
#include "console/layout/printer_column.h"
#include "pc/backend/backend.h"
#include "pc/printing/printer_port.h"

namespace zenola {
namespace {

PrinterColumn printer_line;  // column 0 when the program starts

// The printer takes bytes in pieces (a few kilobytes, or what is held when the program
// waits for a key), so a fault may show some operations after the one whose byte was
// refused. Each operation's last byte is remembered until the printer has taken it, and a
// fault is reported at the place of the operation that sent the byte refused, as when every
// byte went out at once.
struct SentOperation {
    std::uint64_t end;  // offset in the job just past the operation's last byte
    ErrorPlace place;
};
std::deque<SentOperation> not_yet_taken;
std::uint64_t job_length = 0;

void report_fault(const pc::PrinterOutcome& outcome, ErrorPlace place);

// Before the program waits for a key, the printer gets what is held.
void hand_on_held_bytes() {
    if (not_yet_taken.empty()) return;
    report_fault(pc::printer_flush(), not_yet_taken.back().place);
}

void send(const std::string& bytes, ErrorPlace place) {
    if (bytes.empty()) return;
    if (job_length == 0) pc::at_key_wait(hand_on_held_bytes);
    job_length += bytes.size();
    not_yet_taken.push_back({job_length, place});
    report_fault(pc::printer_send(bytes), place);
}

void report_fault(const pc::PrinterOutcome& outcome, ErrorPlace place) {
    while (!not_yet_taken.empty() && not_yet_taken.front().end <= outcome.taken) not_yet_taken.pop_front();
    if (outcome.status == pc::PrinterStatus::ready) return;
    const ErrorPlace refused = not_yet_taken.empty() ? place : not_yet_taken.front().place;
    switch (outcome.status) {
        case pc::PrinterStatus::ready: return;
        case pc::PrinterStatus::out_of_paper: fatal_error(error::out_of_paper, refused);
        case pc::PrinterStatus::io_error: fatal_error(error::device_io_error, refused);
        case pc::PrinterStatus::time_out: fatal_error(error::device_timeout, refused);
    }
}

}  // namespace

void printer_text(std::string_view text) {
    examine_break_flag();
    send(printer_line.text(text), ErrorPlace::printer_text);
}

void printer_number(Extended x) {
    examine_break_flag();
    send(printer_line.text(free_format(x, ErrorPlace::printer_number)), ErrorPlace::printer_number);
}

void printer_newline() { send(printer_line.line_end(), ErrorPlace::printer_newline); }

void printer_zone() { send(printer_line.zone(), ErrorPlace::printer_zone); }

void printer_using(std::string_view format, Extended x) {
    examine_break_flag();
    send(printer_line.text(picture_text(format, x, ErrorPlace::printer_using)), ErrorPlace::printer_using);
}

}  // namespace zenola
