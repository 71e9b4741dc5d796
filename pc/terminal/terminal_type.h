// What the terminfo database says of the terminal that TERM names, as far as the suite
// needs it: whether it can show the screens at all, and how it draws lines.
#pragma once

#include <string>

#include "pc/terminal/glyph_set.h"

namespace zenola::pc {

struct TerminalType {
    // Why the screens cannot be shown on it (TERM unset or dumb, no terminfo entry, no
    // cursor addressing or clearing), as one line for the user; "" when they can.
    std::string refusal;
    LineDrawing line_drawing;    // acsc, smacs, rmacs; empty where it has no alternate set
    std::string enable_line_drawing;  // enacs: sent once before the alternate set is used
};

// Reads TERM and its terminfo entry; sends nothing to the terminal.
TerminalType terminal_type();

}  // namespace zenola::pc
