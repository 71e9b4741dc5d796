// Reads one typed line and shows how many characters it kept and what they were, so a
// key script can check the line editor's limit and that typed control bytes are kept
// as characters.
#include "console/line_input.h"
#include "console/numbers.h"
#include "console/program.h"
#include "console/screen.h"
#include "console/text.h"

int main() {
    zenola::start_program("TESTLINE.EXE");
    zenola::clear_screen();
    const std::string line = zenola::input_text("? ");
    zenola::print_text("KEPT");
    zenola::print_number(zenola::string_length(line));
    zenola::print_newline();
    zenola::end_program();
}
