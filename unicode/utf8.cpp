#include "unicode/utf8.h"

#include <cstdint>

namespace zenola::unicode {
namespace {

struct LeadByte {
    std::size_t length;  // of the character it starts; 0 for a byte that starts none
    // The range of the byte after it: narrower than 80..BF where the shortest form, the
    // surrogates or the end of the code space rule out the rest.
    std::uint8_t second_low;
    std::uint8_t second_high;
};

LeadByte lead_byte(std::uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};  // below A0: overlong
    if (b == 0xED) return {3, 0x80, 0x9F};  // from A0: a surrogate
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};  // below 90: overlong
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};  // from 90: beyond U+10FFFF
    return {0, 0, 0};
}

bool continuation(std::uint8_t b) { return b >= 0x80 && b <= 0xBF; }

}  // namespace

Utf8Character decode_utf8(std::string_view bytes) {
    using Kind = Utf8Character::Kind;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t first = byte(0);
    if (first < 0x80) return {Kind::character, first, 1};
    const LeadByte lead = lead_byte(first);
    if (lead.length == 0) return {Kind::invalid, 0, 1};
    char32_t code = first & (0x7F >> lead.length);
    for (std::size_t i = 1; i < lead.length; ++i) {
        if (i == bytes.size()) return {Kind::incomplete, 0, i};
        const std::uint8_t b = byte(i);
        const bool fits = i == 1 ? b >= lead.second_low && b <= lead.second_high : continuation(b);
        if (!fits) return {Kind::invalid, 0, i};
        code = (code << 6) | (b & 0x3F);
    }
    return {Kind::character, code, lead.length};
}

bool is_valid_utf8(std::string_view text) {
    while (!text.empty()) {
        const Utf8Character next = decode_utf8(text);
        if (next.kind != Utf8Character::Kind::character) return false;
        text.remove_prefix(next.length);
    }
    return true;
}

}  // namespace zenola::unicode
