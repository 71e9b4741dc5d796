/*
 * Turns the text of a key script into a list of keys, scanning once from left to right. Ordinary
 * bytes stand for themselves, a newline for Enter, and braces enclose a key name, a character code
 * or Break. Each key carries a label for messages. The first fault ends the parse, and the error
 * gives the byte offset of the opening brace instead of a partial list.
 */
#include "platform/key_script.h"

#include <array>
#include <charconv>

namespace zenola::platform {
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

std::string byte_label(std::uint8_t code) {
    // Code 65 becomes "A" in quotes; control codes and those from 127 up use the script's own
    // notation, as in {#200}.
    if (code >= 32 && code < 127) return std::string("\"") + static_cast<char>(code) + "\"";
    return "{#" + std::to_string(code) + "}";
}

}  // namespace

std::variant<std::vector<ScriptedKey>, KeyScriptError> parse_key_script(std::string_view script) {
    std::vector<ScriptedKey> keys;
    std::size_t i = 0;
    while (i < script.size()) {
        const auto byte = static_cast<std::uint8_t>(script[i]);
        if (byte == '\n') {
            keys.push_back({{13, 28}, false, "{Enter}"});
            ++i;
            continue;
        }
        if (byte != '{') {
            keys.push_back({{byte, 0}, false, byte_label(byte)});
            ++i;
            continue;
        }
        // Must come before the search for a closing brace, which would take the second brace as a
        // key name and reject it.
        if (script.substr(i, 3) == "{{}") {
            keys.push_back({{'{', 0}, false, "\"{\""});
            i += 3;
            continue;
        }
        const std::size_t close = script.find('}', i + 1);
        // Allows at most 11 characters between the braces; {Backspace} has a distance of 10. The
        // limit keeps a stray brace from pairing with one far along.
        if (close == std::string_view::npos || close - i > 12) {
            return KeyScriptError{i, "a '{' that opens no key name (write {{} for a brace)"};
        }
        const std::string_view name = script.substr(i + 1, close - i - 1);
        const std::string label(script.substr(i, close - i + 1));
        if (name == "Break") {
            keys.push_back({{0, 0}, true, label});
        } else if (name.size() >= 2 && name[0] == '#') {
            unsigned code = 0;
            const auto [end, fault] = std::from_chars(name.data() + 1, name.data() + name.size(), code);
            // from_chars stops at the first non-digit, so {#12x} parses as 12 and fails only on
            // the end check; {#300} fails on the range.
            if (fault != std::errc{} || end != name.data() + name.size() || code > 255) {
                return KeyScriptError{i, "{#N} needs a character code from 0 to 255: " + label};
            }
            keys.push_back({{static_cast<std::uint8_t>(code), 0}, false, label});
        } else {
            const NamedKey* found = nullptr;
            for (const auto& key : named_keys) {
                // Names match by exact case: {Enter} is known, {enter} is an error.
                if (key.name == name) found = &key;
            }
            if (found == nullptr) return KeyScriptError{i, "unknown key name " + label};
            keys.push_back({{found->character, found->scan}, false, label});
        }
        i = close + 1;
    }
    return keys;
}

}  // namespace zenola::platform
