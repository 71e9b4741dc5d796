// A parent that draws, lets a key be typed ahead, runs a child through the command
// interpreter and prints again: the child must print at the inherited cursor and read
// the typed-ahead key, and the parent's next print must land at the parent's own cursor.
// TESTPARENT_CHILD names another child to run instead of TESTCHILD.EXE.
#include <cstdlib>

#include "console/control/keyboard.h"
#include "console/control/program.h"
#include "console/screen/screen.h"
#include "pc/backend/backend.h"

int main() {
    zenola::start_program("TESTPARENT.EXE");
    zenola::clear_screen();
    zenola::locate(3, 1);
    zenola::print_text("PARENT DRAWS ROW 3");
    zenola::locate(5, 1);
    zenola::print_text("parent cursor ->");
    zenola::pc::wait_for_key();  // a key typed ahead, left in the keyboard buffer
    const char* child = std::getenv("TESTPARENT_CHILD");
    zenola::shell(child != nullptr ? child : "TESTCHILD.EXE");
    zenola::print_text("<- PARENT AGAIN");
    while (zenola::poll_key().empty()) {
    }
    zenola::end_program();
}
