#include "pc/terminal/glyph_set.h"

#include <string_view>

#include "pc/machine/cp437.h"

namespace zenola::pc {
namespace {

// The nearest plain ASCII of each code, for a locale and terminal that have nothing closer:
// lines become + - | (a double horizontal line =), blocks and shades #, letters with
// marks the bare letter.
constexpr std::string_view close_ascii =
    " oo****o#o#*****"  // 0x00 blank, faces, suits, bullets, gender signs, notes, sun
    "><|!PS-|^v><+-^v"  // 0x10 pointers, arrows, pilcrow, section, bar, right angle
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"  // 0x80 accented letters
    "EaAooouuyOUcLYPf"  // 0x90 accented letters, cent, pound, yen, peseta, florin
    "aiounNao?--//!<>"  // 0xA0 accented letters, ordinals, inverted marks, halves, quarters, guillemets
    "###|++++++|+++++"  // 0xB0 shades, vertical lines, right tees, corners
    "++++-++++++++=++"  // 0xC0 corners, tees, horizontal lines, crosses
    "+++++++++++#####"  // 0xD0 tees, corners, crosses, blocks
    "aBGpEsutOOOd8oen"  // 0xE0 Greek letters, infinity, intersection
    "=+><||/~o..vn2# ";  // 0xF0 identical to, plus-minus, comparisons, integrals, divide, degree, dots, root, block
static_assert(close_ascii.size() == 256);

// The VT100 line-drawing letters that show a code, best first: the double lines of the PC
// become the single lines the alternate set has, the blocks its solid block (or, where the
// terminal lacks that, its checkerboard).
struct LineDrawingLetters {
    std::uint8_t code;
    std::string_view letters;
};
constexpr LineDrawingLetters line_drawing_letters[] = {
    {0x04, "`"}, {0x07, "~"}, {0x10, "+"}, {0x11, ","}, {0x18, "-"}, {0x19, "."}, {0x1A, "+"}, {0x1B, ","},
    {0x1E, "-"}, {0x1F, "."}, {0x9C, "}"},
    {0xB0, "a"}, {0xB1, "a"}, {0xB2, "a"},
    {0xB3, "x"}, {0xBA, "x"},
    {0xB4, "u"}, {0xB5, "u"}, {0xB6, "u"}, {0xB9, "u"},
    {0xB7, "k"}, {0xB8, "k"}, {0xBB, "k"}, {0xBF, "k"},
    {0xBC, "j"}, {0xBD, "j"}, {0xBE, "j"}, {0xD9, "j"},
    {0xC0, "m"}, {0xC8, "m"}, {0xD3, "m"}, {0xD4, "m"},
    {0xC1, "v"}, {0xCA, "v"}, {0xCF, "v"}, {0xD0, "v"},
    {0xC2, "w"}, {0xCB, "w"}, {0xD1, "w"}, {0xD2, "w"},
    {0xC3, "t"}, {0xC6, "t"}, {0xC7, "t"}, {0xCC, "t"},
    {0xC4, "q"}, {0xCD, "q"},
    {0xC5, "n"}, {0xCE, "n"}, {0xD7, "n"}, {0xD8, "n"},
    {0xC9, "l"}, {0xD5, "l"}, {0xD6, "l"}, {0xDA, "l"},
    {0xDB, "0a"}, {0xDC, "0a"}, {0xDD, "0a"}, {0xDE, "0a"}, {0xDF, "0a"}, {0xFE, "0a"},
    {0xE3, "{"}, {0xF1, "g"}, {0xF2, "z"}, {0xF3, "y"}, {0xF8, "f"}, {0xF9, "~"}, {0xFA, "~"},
};

// A byte a terminal shows as a character in a locale other than UTF-8: printable ASCII, or
// from 0xA0 up a character of the locale's set. Never a C0 or C1 control.
bool printable_in(const CharsetBytes& charset, std::uint8_t byte) {
    return (byte >= 0x20 && byte < 0x7F) || (byte >= 0xA0 && !charset[byte].empty());
}

Glyph glyph_of(std::string_view bytes, bool alternate = false) {
    Glyph glyph;
    glyph.size = static_cast<std::uint8_t>(bytes.copy(glyph.bytes.data(), glyph.bytes.size()));
    glyph.alternate = alternate;
    return glyph;
}

// The byte the terminal takes for a line-drawing letter in its alternate set, if it has one
// it can be sent.
int alternate_byte(const CharsetBytes& charset, const LineDrawing& line_drawing, char letter) {
    if (line_drawing.enter.empty() || line_drawing.leave.empty()) return -1;
    const std::string& pairs = line_drawing.pairs;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const auto byte = static_cast<std::uint8_t>(pairs[i + 1]);
        if (pairs[i] == letter && printable_in(charset, byte)) return byte;
    }
    return -1;
}

}  // namespace

const GlyphSet& unicode_glyphs() {
    static const GlyphSet set = [] {
        GlyphSet s;
        for (int code = 0; code < 256; ++code) s.glyphs[code] = glyph_of(cp437_glyph(static_cast<std::uint8_t>(code)));
        return s;
    }();
    return set;
}

GlyphSet charset_glyphs(const CharsetBytes& charset, const LineDrawing& line_drawing) {
    GlyphSet set;
    set.enter_alternate = line_drawing.enter;
    set.leave_alternate = line_drawing.leave;
    for (int code = 0; code < 256; ++code) set.glyphs[code] = glyph_of(close_ascii.substr(code, 1));
    for (const auto& [code, letters] : line_drawing_letters) {
        for (char letter : letters) {
            const int byte = alternate_byte(charset, line_drawing, letter);
            if (byte < 0) continue;
            const char text = static_cast<char>(byte);
            set.glyphs[code] = glyph_of({&text, 1}, true);
            break;
        }
    }
    // What the locale's own set has comes first: its letters, and its lines where it has them.
    for (int byte = 0xA0; byte < 256; ++byte) {
        if (!printable_in(charset, static_cast<std::uint8_t>(byte))) continue;
        if (const auto code = cp437_code_of(charset[byte])) {
            const char text = static_cast<char>(byte);
            set.glyphs[*code] = glyph_of({&text, 1});
        }
    }
    return set;
}

}  // namespace zenola::pc
