#include "field/svg_text.h"

#include "unicode/utf8.h"

namespace zenola::field {

std::string svg_escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string svg_label(std::string_view name, std::size_t longest) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < name.size();) {
        if (characters == longest) return std::string(name.substr(0, at)) + "\u2026";
        // Names were checked as UTF-8 when they were read; a stray byte, should one come,
        // counts as a character of its own rather than joining its neighbour.
        at += unicode::decode_utf8(name.substr(at)).length;
        ++characters;
    }
    return std::string(name);
}

}  // namespace zenola::field
