// Shows what the keyboard gives: the double-line corner (code 201) as a glyph at the top,
// then one line per key with its character code and, for an extended key, its scan code.
// "Q" ends it, as does Ctrl+Break; it waits by polling, as the suite's menus do.
#include <string>

#include "console/keyboard.h"
#include "console/numbers.h"
#include "console/program.h"
#include "console/screen.h"
#include "console/text.h"

int main() {
    zenola::start_program("TESTKEYS.EXE");
    zenola::clear_screen();
    zenola::print_text(zenola::char_string(201) + " KEYS");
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
