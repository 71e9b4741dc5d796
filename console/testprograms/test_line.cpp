// Reads one typed line and shows how many characters it kept and what they were, so a
// key script can check the line editor's limit and that typed control bytes are kept
// as characters.
#include "console/control/number_operations.h"
#include "console/control/program.h"
#include "console/control/text.h"
#include "console/screen/line_input.h"
#include "console/screen/screen.h"

int main() {
    zenola::start_program("TESTLINE.EXE");
    zenola::clear_screen();
    const std::string line = zenola::input_text("? ");
    zenola::print_text("KEPT");
    zenola::print_number(zenola::string_length(line));
    zenola::print_newline();
    zenola::end_program();
}
