// What is sent to the terminal for each of the PC's 256 codes. In a UTF-8 locale every
// code is its Unicode glyph. In any other, a code is sent in the locale's own character
// set where that set has its glyph; the frames and blocks are drawn with the terminal's
// alternate character set (its line drawing); the rest, and everything on a terminal
// without line drawing, is the closest plain ASCII. Pure: what the locale and the
// terminal offer goes in, the table comes out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pc/terminal/charset.h"

namespace zenola::pc {

struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t size = 0;
    bool alternate = false;  // shown from the terminal's alternate character set
    std::string_view text() const { return {bytes.data(), size}; }
};

// The terminal's alternate character set as terminfo gives it: `pairs` (acsc) lists the
// VT100 line-drawing letters it has, each followed by the byte it takes for it; `enter`
// and `leave` (smacs, rmacs) switch to the set and back. Empty: the terminal has none.
struct LineDrawing {
    std::string pairs;
    std::string enter;
    std::string leave;
};

struct GlyphSet {
    std::array<Glyph, 256> glyphs{};
    std::string enter_alternate;  // sent before a glyph from the alternate set...
    std::string leave_alternate;  // ...and after the last of a run of them
    const Glyph& operator[](std::uint8_t code) const { return glyphs[code]; }
};

// Every code as its Unicode glyph in UTF-8.
const GlyphSet& unicode_glyphs();

// The glyphs for a locale whose character set is `charset` on a terminal with
// `line_drawing`. No byte from 0x80 to 0x9F is ever used: terminals take those for C1
// controls (a character set that calls them letters does not change that), and a stray
// one moves tab stops or swallows what follows.
GlyphSet charset_glyphs(const CharsetBytes& charset, const LineDrawing& line_drawing);

}  // namespace zenola::pc
