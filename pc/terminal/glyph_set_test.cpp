/*
 * Checks the table of bytes sent for the PC's codes, using character sets and line drawings built
 * by hand so that neither the machine's locale nor its terminal matters. One test compares chosen
 * codes with the exact byte and set expected. Another goes through all 256 codes for each pairing
 * of a set with a line drawing and asks only that the byte can be sent. The last looks at the
 * Unicode table.
 */
#include "pc/terminal/glyph_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/machine/cp437.h"

namespace zenola::pc {
namespace {

// What each byte shows in ISO-8859-1: from 0xA0 up, the Unicode character of that number.
CharsetBytes latin1_bytes() {
    CharsetBytes bytes;
    for (int b = 0x20; b < 0x7F; ++b) bytes[b] = std::string(1, static_cast<char>(b));
    // The two-byte UTF-8 form: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9, which is "é".
    for (int b = 0xA0; b < 0x100; ++b) bytes[b] = {static_cast<char>(0xC0 | (b >> 6)), static_cast<char>(0x80 | (b & 0x3F))};
    return bytes;
}

// A set that, like KOI8-R, has lines both among the bytes terminals take for C1 controls
// (the single horizontal line at 0x80) and above them (the double one at 0xA0).
CharsetBytes lines_in_c1_bytes() {
    CharsetBytes bytes;
    // charset_glyphs reads the set from 0xA0 up, so this entry must have no effect on the table.
    bytes[0x80] = "─";
    bytes[0xA0] = "═";
    return bytes;
}

const CharsetBytes latin1 = latin1_bytes();
const CharsetBytes lines_in_c1 = lines_in_c1_bytes();
const CharsetBytes ascii{};  // the C locale: nothing from 0x80 up
const LineDrawing none{};
// Each letter is followed by itself as its byte. There is no pair for "0", so the full block,
// which tries "0" and then "a", ends up as "a".
const LineDrawing xterm{"``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B"};
// Has the pair for "0" and those for the arrows, and switches with single control bytes instead of
// escape sequences.
const LineDrawing tmux{"++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x0e", "\x0f"};
// The Linux console's: its line drawing is the PC font itself, bytes from 0x80 up and
// some below 0x20, as they stand in code page 437.
const LineDrawing linux_console{"+\x10,\x11-\x18.\x19" "0\xdb`\x04" "a\xb1" "f\xf8g\xf1j\xd9k\xbfl\xdam\xc0n\xc5q\xc4t\xc3u\xb4v\xc1w\xc2x\xb3}\x9c",
                                "\x1b[11m", "\x1b[10m"};

struct Case {
    const char* what;
    const CharsetBytes& charset;
    // A reference, yet the LineDrawing written out in the last row is safe to bind: brace
    // initialisation extends its life to that of the array.
    const LineDrawing& line_drawing;
    std::uint8_t code;
    std::string bytes;
    bool alternate;
};

// Code 0xC9 shows how the choice falls: it starts as "+", and the letter "l" replaces that if its
// byte can be sent. On the Linux console that byte is 0xDA, which ISO-8859-1 has and ASCII has
// not, so the same terminal gives a corner in one locale and "+" in the other.
const Case cases[] = {
    {"ASCII is itself", ascii, xterm, 'A', "A", false},
    {"codes 0 and 255 are blanks", ascii, xterm, 0, " ", false},
    {"code 255 is a blank in ISO-8859-1 too", latin1, xterm, 255, " ", false},
    {"a double corner is the terminal's corner", ascii, xterm, 0xC9, "l", true},
    {"a double line is its line", ascii, tmux, 0xCD, "q", true},
    {"a tee", ascii, xterm, 0xCC, "t", true},
    {"the full block is the solid block where the terminal has one", ascii, tmux, 0xDB, "0", true},
    {"and its checkerboard where it has none", ascii, xterm, 0xDB, "a", true},
    {"a shade is the checkerboard", ascii, xterm, 0xB1, "a", true},
    {"without line drawing a corner is +", ascii, none, 0xC9, "+", false},
    {"a single line -", ascii, none, 0xC4, "-", false},
    {"a double line =", ascii, none, 0xCD, "=", false},
    {"a side |", ascii, none, 0xBA, "|", false},
    {"a block #", ascii, none, 0xDB, "#", false},
    {"an accented letter is its bare letter in ASCII", ascii, xterm, 130, "e", false},
    {"the degree sign from the line drawing", ascii, xterm, 0xF8, "f", true},
    {"a face has no close form", ascii, xterm, 1, "o", false},
    {"an arrow", ascii, none, 0x18, "^", false},
    {"ISO-8859-1 has the letter", latin1, xterm, 130, "\xe9", false},
    {"and the degree sign", latin1, xterm, 0xF8, "\xb0", false},
    {"and the pound sign", latin1, xterm, 0x9C, "\xa3", false},
    {"but no frames", latin1, xterm, 0xC9, "l", true},
    {"line drawing the Linux console gives from 0xA0 up is used in ISO-8859-1", latin1, linux_console, 0xC9, "\xda", true},
    {"but not in ASCII, where only 7-bit bytes are sent", ascii, linux_console, 0xC9, "+", false},
    {"nor its C1 byte for the pound sign", ascii, linux_console, 0x9C, "L", false},
    {"nor its control byte for an arrow", latin1, linux_console, 0x18, "^", false},
    {"a line the set has above the C1 range is sent in it", lines_in_c1, none, 0xCD, "\xa0", false},
    {"one it has in the C1 range is not", lines_in_c1, xterm, 0xC4, "q", true},
    {"no switch to a set the terminal cannot leave", ascii, LineDrawing{"ll", "\x1b(0", ""}, 0xC9, "+", false},
};

TEST(GlyphSet, EachCodeIsTheClosestFormTheLocaleAndTerminalHave) {
    for (const Case& c : cases) {
        const GlyphSet set = charset_glyphs(c.charset, c.line_drawing);
        EXPECT_EQ(std::string(set[c.code].text()), c.bytes) << c.what;
        // The byte alone does not settle it: "l" is a corner in the alternate set and a plain
        // letter outside it.
        EXPECT_EQ(set[c.code].alternate, c.alternate) << c.what;
    }
}

TEST(GlyphSet, NoCodeIsEverSentAsAControlOrOutsideTheLocale) {
    for (const CharsetBytes* charset : {&ascii, &latin1, &lines_in_c1}) {
        for (const LineDrawing* line_drawing : {&none, &xterm, &tmux, &linux_console}) {
            const GlyphSet set = charset_glyphs(*charset, *line_drawing);
            for (int code = 0; code < 256; ++code) {
                const Glyph& glyph = set[static_cast<std::uint8_t>(code)];
                // An assertion that ends the test, as the checks below look at the first byte
                // only.
                ASSERT_EQ(glyph.size, 1) << "code " << code << ": one cell, one byte";
                const auto byte = static_cast<unsigned char>(glyph.bytes[0]);
                const bool seven_bit = byte >= 0x20 && byte < 0x7F;
                // Bytes for the alternate set are held to the locale's set as well, just as
                // alternate_byte does when it picks them.
                const bool in_set = byte >= 0xA0 && !(*charset)[byte].empty();
                EXPECT_TRUE(seven_bit || in_set) << "code " << code << " sent as byte " << int(byte);
                if (charset == &ascii) {
                    EXPECT_TRUE(seven_bit) << "code " << code << " in the C locale";
                }
            }
        }
    }
}

TEST(GlyphSet, UnicodeHasEveryCodesOwnGlyph) {
    EXPECT_EQ(std::string(unicode_glyphs()[0xC9].text()), "╔");
    EXPECT_FALSE(unicode_glyphs()[0xC9].alternate);
    // U+20A7 is 0xE2 0x82 0xA7, within the four bytes a Glyph can hold.
    EXPECT_EQ(std::string(unicode_glyphs()[158].text()), "₧") << "three bytes";
    EXPECT_EQ(unicode_glyphs().enter_alternate, "");
}

}  // namespace
}  // namespace zenola::pc
