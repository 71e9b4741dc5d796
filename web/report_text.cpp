/*
 * Converts byte by byte: four layout controls are copied, and every other code, ESC included, is
 * looked up as a glyph.
 */
#include "web/report_text.h"

#include "pc/machine/cp437.h"

namespace zenola::web {

std::string report_text(std::string_view printed) {
    std::string text;
    text.reserve(printed.size());
    for (char c : printed) {
        // Where char is signed, bytes from 0x80 up would be negative without the cast.
        const auto code = static_cast<std::uint8_t>(c);
        if (code == '\r' || code == '\n' || code == '\f' || code == '\t') {
            text += c;
        } else {
            text += pc::cp437_glyph(code);
        }
    }
    return text;
}

}  // namespace zenola::web
