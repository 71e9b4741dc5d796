// Key scripts: the keys of a scripted run, one press per byte, with {NAME} for named keys.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/machine.h"

namespace zenola::platform {

struct ScriptedKey {
    KeyEvent event;
    bool is_break = false;  // {Break}: Ctrl+Break, which sets the break flag instead
    std::string label;      // how transcripts name the key: "7", {F1}, {#200}
};

struct KeyScriptError {
    std::size_t offset;   // byte offset in the script where the fault lies
    std::string message;
};

// Reads a whole key script. A brace that opens no known name is an error rather than
// a guess, so that a typing slip in a script never silently presses other keys.
std::variant<std::vector<ScriptedKey>, KeyScriptError> parse_key_script(std::string_view script);

}  // namespace zenola::platform
