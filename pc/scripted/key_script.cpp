/*
 * Turns a text script into a list of key presses. parse_key_script walks the text from the front,
 * and read_scripted_key takes one key off it, either a plain byte or a name in braces, and tells
 * how many bytes it used. The first error ends the parse, with its offset counted from the start
 * of the script.
 */
#include "pc/scripted/key_script.h"

#include <array>
#include <charconv>

namespace zenola::pc {
namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t character;
    std::uint8_t scan;
};

// Extended keys carry code 0 and the PC scan code; the others their control code.
constexpr std::array<NamedKey, 24> named_keys{{
    {"Enter", 13, 28},  {"Esc", 27, 1},   {"Backspace", 8, 14}, {"Tab", 9, 15},
    {"Up", 0, 72},      {"Down", 0, 80},  {"Left", 0, 75},      {"Right", 0, 77},
    {"Home", 0, 71},    {"End", 0, 79},   {"PgUp", 0, 73},      {"PgDn", 0, 81},
    {"Ins", 0, 82},     {"Del", 0, 83},   {"F1", 0, 59},        {"F2", 0, 60},
    {"F3", 0, 61},      {"F4", 0, 62},    {"F5", 0, 63},        {"F6", 0, 64},
    {"F7", 0, 65},      {"F8", 0, 66},    {"F9", 0, 67},        {"F10", 0, 68},
}};

// Printable ASCII is shown in quotes and other bytes as a number: 7 becomes {#7}, a form the
// script reader accepts too.
std::string byte_label(std::uint8_t code) {
    if (code >= 32 && code < 127) return std::string("\"") + static_cast<char>(code) + "\"";
    return "{#" + std::to_string(code) + "}";
}

}  // namespace

// The text must not be empty, as its first byte is read unchecked; the loop in parse_key_script
// guarantees that.
std::variant<ReadKey, KeyScriptError> read_scripted_key(std::string_view text) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    if (byte == '\n') return ReadKey{{{13, 28}, false, "{Enter}"}, 1};
    if (byte != '{') return ReadKey{{{byte, 0}, false, byte_label(byte)}, 1};
    // Must come before the general search, which would stop at the same brace and reject "{" as an
    // unknown name.
    if (text.substr(0, 3) == "{{}") return ReadKey{{{'{', 0}, false, "\"{\""}, 3};
    const std::size_t close = text.find('}', 1);
    // Names may have up to 11 characters; the longest in the table, Backspace, has its closing
    // brace at 10. The limit keeps a stray brace from pairing with one much further on.
    if (close == std::string_view::npos || close > 12) {
        return KeyScriptError{0, "a '{' that opens no key name (write {{} for a brace)"};
    }
    const std::string_view name = text.substr(1, close - 1);
    std::string label(text.substr(0, close + 1));
    const std::size_t length = close + 1;
    if (name == "Break") return ReadKey{{{0, 0}, true, std::move(label)}, length};
    // "{#}" has no digits and falls through to the unknown-name error.
    if (name.size() >= 2 && name[0] == '#') {
        unsigned code = 0;
        const auto [end, fault] = std::from_chars(name.data() + 1, name.data() + name.size(), code);
        // The end check refuses "{#12x}", where parsing stops early, and the range check refuses
        // "{#300}"; a minus sign already fails in from_chars.
        if (fault != std::errc{} || end != name.data() + name.size() || code > 255) {
            return KeyScriptError{0, "{#N} needs a character code from 0 to 255: " + label};
        }
        return ReadKey{{{static_cast<std::uint8_t>(code), 0}, false, std::move(label)}, length};
    }
    // Names match exactly, case included: "{enter}" is unknown.
    for (const auto& key : named_keys) {
        if (key.name == name) return ReadKey{{{key.character, key.scan}, false, std::move(label)}, length};
    }
    return KeyScriptError{0, "unknown key name " + label};
}

std::variant<std::vector<ScriptedKey>, KeyScriptError> parse_key_script(std::string_view script) {
    std::vector<ScriptedKey> keys;
    std::size_t i = 0;
    while (i < script.size()) {
        auto read = read_scripted_key(script.substr(i));
        if (auto* fault = std::get_if<KeyScriptError>(&read)) {
            // The reader saw only the rest of the script, so its offset is shifted: in "ab{Foo}"
            // the 0 becomes 2.
            fault->offset += i;
            return *fault;
        }
        auto& key = std::get<ReadKey>(read);
        keys.push_back(std::move(key.key));
        // Each successful read uses at least one byte, so the loop ends; an empty script gives an
        // empty list.
        i += key.length;
    }
    return keys;
}

}  // namespace zenola::pc
