// The printer's cases, one per key: the column, fit and zone rules on a real
// destination, the break flag between printer operations, and a long report for the
// fault cases (a full disk, a spooler that stops reading).
#include <string>

#include "console/control/keyboard.h"
#include "console/control/number_operations.h"
#include "console/control/printer.h"
#include "console/control/program.h"
#include "console/screen/screen.h"

namespace {

using namespace zenola;

std::string read_key() {
    std::string key;
    while ((key = poll_key()).empty()) {
    }
    return key;
}

void at_column(int column) { printer_text(std::string(static_cast<std::size_t>(column), '.')); }

}  // namespace

int main() {
    start_program("TESTPRINT.EXE");
    print_text("CASE? ");
    const std::string key = read_key();
    print_text(key);
    print_newline();
    if (key == "R") {  // the line rules
        printer_text(std::string(80, '='));  // the 80th character ends the line...
        printer_newline();                   // ...so this leaves an empty line
        at_column(75);
        printer_text("0123456789");  // does not fit: a line end first
        printer_newline();
        at_column(75);
        printer_text("abcde");  // fits; its last character ends the line
        printer_text("NEXT");
        printer_newline();
        printer_zone();  // column 0: 14 spaces
        printer_text("Z1");
        printer_newline();
        at_column(50);
        printer_zone();  // 6 spaces
        printer_text("Z56");
        printer_newline();
        at_column(56);
        printer_zone();  // ends the line
        printer_text("AFTER 56");
        printer_newline();
        at_column(60);
        printer_zone();  // ends the line
        printer_text("AFTER 60");
        printer_newline();
        printer_number(-12.5L);
        printer_number(3);
        printer_zone();
        printer_number(0.0625L);
        printer_newline();
        printer_using("###.## INCHES", 3.14159L);
        printer_newline();
        printer_text(std::string("\x0c\x1b\xdb", 3));  // sent unchanged
        printer_newline();
        print_text("PRINTED");
    } else if (key == "b") {  // the break flag is acted on by text, not by newline or zone
        printer_text("BEFORE");
        print_text("WAITING");
        std::string pressed;
        while ((pressed = poll_key()).empty()) {
            printer_newline();  // carried out with the flag set
            printer_zone();
            printer_text("NEVER SENT");
            print_text("NOT REACHED");
        }
    } else if (key == "L") {  // a long report
        print_text("PRINTING");
        for (int line = 1; line <= 2000; ++line) {
            printer_text("LINE");
            printer_number(line);
            printer_zone();
            printer_text(std::string(60, '-'));
            printer_newline();
        }
        print_text(" DONE");
    } else if (key == "W") {  // a long report in whole lines, one statement each
        print_text("PRINTING");
        for (int line = 0; line < 2000; ++line) printer_text(std::string(80, static_cast<char>('A' + line % 26)));
        print_text(" DONE");
    }
    print_newline();
    end_program();
}
