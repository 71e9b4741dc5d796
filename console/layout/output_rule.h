// The output rule of the text screen, free of any I/O: how characters land in video
// memory, how the cursor wraps and the scrolling region scrolls, the pending wrap, the
// fit rule, print zones and the control codes. Every screen write goes through here.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/machine/machine.h"

namespace zenola::output {

using pc::Machine;

void clear(Machine& m);
void scroll(Machine& m);  // rows 2-24 up one, row 24 blank, row 25 untouched

// Writes one character's glyph at the cursor. `last_of_item` tells whether it ends the
// text being written, which decides whether a scroll at the bottom is held back as a
// pending wrap.
void put_character(Machine& m, std::uint8_t code, bool last_of_item);

// Writes a text whose control codes act (bell, tab, line ends, cursor moves, clear).
// Returns how many bells (code 7) the text held, for the caller to sound.
int write_text(Machine& m, std::string_view text);

// Writes the glyphs of a text, control codes shown as glyphs.
void write_glyphs(Machine& m, std::string_view text);

void line_end(Machine& m);
// A text of `length` that would not fit on the rest of the line starts a new one.
void fit(Machine& m, std::size_t length);
void zone(Machine& m);
void spaces(Machine& m, int count);  // (count mod 256) mod 80 blanks, no fit rule
void cursor_left(Machine& m);         // as control code 29

}  // namespace zenola::output
