#include "field/untrusted_text.h"

#include <cstdint>
#include <cstdio>

#include "unicode/utf8.h"

namespace zenola::field {
namespace {

// One character of UTF-8 at `at`, by the suite's one decoder: its code point and length in
// bytes, or `valid` false (and length 1, so that a message escapes each bad byte) for a byte
// that does not start a well-formed character.
struct Character {
    std::uint32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};

Character character_at(std::string_view text, std::size_t at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) return {first, 1, true};
    const unicode::Utf8Character c = unicode::decode_utf8(text.substr(at));
    if (c.kind != unicode::Utf8Character::Kind::character) return {};
    return {static_cast<std::uint32_t>(c.code), c.length, true};
}

enum class Kind { text, nul, control, bidirectional, separator, not_utf8 };

Kind kind_of(const Character& c, Tabs tabs) {
    if (!c.valid) return Kind::not_utf8;
    const std::uint32_t code = c.code;
    if (code == 0) return Kind::nul;
    if (code == '\t') return tabs == Tabs::allowed ? Kind::text : Kind::control;
    if (code < 0x20 || code == 0x7f || (code >= 0x80 && code < 0xa0)) return Kind::control;
    if (code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
        (code >= 0x2066 && code <= 0x2069)) {
        return Kind::bidirectional;
    }
    if (code == 0x2028 || code == 0x2029) return Kind::separator;
    return Kind::text;
}

std::string code_point(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// What a message writes for the character at `at`: itself, or an escape.
std::size_t append_shown(std::string& out, std::string_view text, std::size_t at) {
    const Character c = character_at(text, at);
    char escape[16];
    switch (kind_of(c, Tabs::refused)) {
        case Kind::text: out.append(text.substr(at, c.length)); return c.length;
        case Kind::not_utf8:
            std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(text[at])));
            break;
        default:
            if (c.code < 0x100) std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(c.code));
            else std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c.code));
    }
    out += escape;
    return c.length;
}

// Up to `longest_excerpt` characters from `at`, escaped; "..." after them when more follow.
std::string excerpt_from(std::string_view text, std::size_t at) {
    std::string out;
    std::size_t shown = 0;
    while (at < text.size() && shown < longest_excerpt) {
        at += append_shown(out, text, at);
        ++shown;
    }
    if (at < text.size()) out += "...";
    return out;
}

}  // namespace

std::string text_fault(std::string_view text, Tabs tabs) {
    // Printable ASCII (and tabs where they may stand), the common case, in one plain pass.
    std::size_t at = 0;
    while (at < text.size()) {
        const auto c = static_cast<unsigned char>(text[at]);
        if ((c < 0x20 && !(c == '\t' && tabs == Tabs::allowed)) || c >= 0x7f) break;
        ++at;
    }
    while (at < text.size()) {
        const Character c = character_at(text, at);
        const Kind kind = kind_of(c, tabs);
        if (kind == Kind::text) {
            at += c.length;
            continue;
        }
        std::string what;
        switch (kind) {
            case Kind::nul: what = "a NUL byte"; break;
            case Kind::control: what = "a control character (" + code_point(c.code) + ")"; break;
            case Kind::bidirectional: what = "a bidirectional control character (" + code_point(c.code) + ")"; break;
            case Kind::separator: what = "a line separator (" + code_point(c.code) + ")"; break;
            default: what = "a byte that is not UTF-8 text"; break;
        }
        return what + " at byte " + std::to_string(at + 1) + ": " + excerpt_at(text, at);
    }
    return {};
}

namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string at -O3.
std::string in_quotes(std::string_view opening, const std::string& text) {
    std::string out(opening);
    out += text;
    out += '"';
    return out;
}

}  // namespace

std::string line_fault(std::string_view line) {
    std::string_view start = line.substr(0, longest_line);
    if (start.size() < line.size()) {
        // Cut at a character's first byte, so that the cut makes no fault of its own.
        std::size_t end = start.size();
        while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xc0) == 0x80) --end;
        start = line.substr(0, end);
    }
    std::string fault = text_fault(start, Tabs::allowed);
    if (fault.empty() && line.size() > longest_line) {
        fault = "the line is longer than " + std::to_string(longest_line) + " bytes: " + shown_text(line);
    }
    return fault;
}

std::string shown_text(std::string_view text) { return in_quotes("\"", excerpt_from(text, 0)); }

std::string escaped_text(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) at += append_shown(out, text, at);
    return out;
}

std::string excerpt_at(std::string_view line, std::size_t at) {
    // Back a few characters, to a character's first byte, so the fault shows in context.
    constexpr std::size_t context = 12;
    std::size_t start = at > context ? at - context : 0;
    while (start > 0 && (static_cast<unsigned char>(line[start]) & 0xc0) == 0x80) --start;
    return in_quotes(start > 0 ? "\"..." : "\"", excerpt_from(line, start));
}

}  // namespace zenola::field
