// Shows what the keyboard gives. The double-line corner (code 201) heads the screen; a
// line question follows ("? "), answered with how many characters the line kept; then one
// line per key with its character code and, for an extended key, its scan code, until "Q"
// (or Ctrl+Break). It waits by polling, as the suite's menus do, and stays on the screen
// after the line so a test can look at what the line left there.
#include <string>

#include "console/control/keyboard.h"
#include "console/control/number_operations.h"
#include "console/control/program.h"
#include "console/control/text.h"
#include "console/screen/line_input.h"
#include "console/screen/screen.h"

int main() {
    zenola::start_program("TESTKEYS.EXE");
    zenola::clear_screen();
    zenola::print_text(zenola::char_string(201) + " KEYS");
    zenola::print_newline();
    const std::string line = zenola::input_text("? ");
    zenola::print_text("KEPT");
    zenola::print_number(zenola::string_length(line));
    zenola::print_newline();
    for (;;) {
        std::string key;
        while ((key = zenola::poll_key()).empty()) {
        }
        if (key == "Q") break;
        zenola::print_text("KEY");
        for (char c : key) zenola::print_number(static_cast<unsigned char>(c));
        zenola::print_newline();
    }
    zenola::end_program();
}
