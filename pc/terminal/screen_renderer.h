// What to send a terminal so that it shows the machine's video memory and cursor, given
// what it shows now. Pure: the cells and what the terminal shows go in, bytes come out and
// the record of what the terminal shows is brought up to date; nothing here writes.
#pragma once

#include <string>
#include <string_view>

#include "pc/machine/machine.h"
#include "pc/terminal/glyph_set.h"

namespace zenola::pc {

// Shown instead of the screen while the window is smaller than the 80 x 24 the programs
// need (row 25 is always blank in them and is shown only where the window has it).
inline constexpr std::string_view enlarge_request = "Please enlarge this window to at least 80 x 24.";
inline constexpr int needed_rows = 24;

bool window_large_enough(const TerminalState& t);

// Brings the terminal to the video memory and cursor: only cells that differ from
// t.shown are sent, in runs, with the shortest cursor moves and no colour change that is
// not needed; everything when !t.shown_valid; the request to enlarge the window when it
// is too small. The cursor is shown at the machine's cursor while t.cursor_visible. Each
// code is sent as `glyphs` has it.
std::string render(const Cell (&video)[screen_rows][screen_columns], const Cursor& cursor, TerminalState& t,
                   const GlyphSet& glyphs = unicode_glyphs());

// SGR sequence for a PC colour attribute (foreground, background, blink).
std::string attribute_sequence(std::uint8_t attribute);

}  // namespace zenola::pc
