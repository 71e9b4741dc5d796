// A poll loop for the break flag: the first key chooses whether the loop prints after
// every empty poll ("P") or only when a key comes ("K"); Ctrl+Break must end it at the
// next print or the next key, without that print or key taking effect. "W" instead waits
// for one keyboard event without looking at the flag and ends: a Ctrl+Break in that wait
// is left unexamined when the program ends.
#include <string>

#include "console/control/keyboard.h"
#include "console/control/program.h"
#include "console/screen/screen.h"
#include "pc/backend/backend.h"

int main() {
    zenola::start_program("TESTBREAK.EXE");
    zenola::clear_screen();
    std::string mode;
    while ((mode = zenola::poll_key()).empty()) {
    }
    if (mode == "W") {
        zenola::pc::wait_for_key();
        zenola::end_program();
    }
    for (;;) {
        const std::string key = zenola::poll_key();
        if (!key.empty()) {
            zenola::print_text("KEY " + key);
            zenola::print_newline();
        } else if (mode == "P") {
            zenola::print_text(".");
        }
    }
}
