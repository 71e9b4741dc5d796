// Key scripts: the keys of a scripted run, one press per byte, with {NAME} for named keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/machine/machine.h"

namespace zenola::pc {

struct ScriptedKey {
    KeyEvent event;
    bool is_break = false;  // {Break}: Ctrl+Break, which sets the break flag instead
    std::string label;      // how transcripts name the key: "7", {F1}, {#200}
};

struct KeyScriptError {
    std::size_t offset;   // byte offset in the script where the fault lies
    std::string message;
};

// The longest text one key takes in a script: a brace, a name of up to 11 bytes, a brace.
inline constexpr std::size_t max_key_text_bytes = 13;

// One key read from the start of `text` (not empty) and how many bytes it took, or the
// fault at the start of `text` (offset 0). `text` runs to the end of the script or holds
// at least max_key_text_bytes, so a key name is never judged on part of it.
struct ReadKey {
    ScriptedKey key;
    std::size_t length;
};
std::variant<ReadKey, KeyScriptError> read_scripted_key(std::string_view text);

// Reads a whole key script. A brace that opens no known name is an error rather than
// a guess, so that a typing slip in a script never silently presses other keys.
std::variant<std::vector<ScriptedKey>, KeyScriptError> parse_key_script(std::string_view script);

}  // namespace zenola::pc
