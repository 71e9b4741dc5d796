// The child of the parent test: prints where it finds the cursor, reads one key.
#include <string>

#include "console/control/keyboard.h"
#include "console/control/program.h"
#include "console/screen/screen.h"

int main() {
    zenola::start_program("TESTCHILD.EXE");
    zenola::print_text("child prints at the inherited cursor");
    std::string key;
    while ((key = zenola::poll_key()).empty()) {
    }
    zenola::locate(7, 1);
    zenola::print_text("child read " + key);
    zenola::end_program();
}
