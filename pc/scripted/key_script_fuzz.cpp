// The key-script reader on any bytes: a list of keys or an error at a "{" of the
// script; and the keys written back as a script read as the same keys.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "pc/scripted/key_script.h"
#include "pc/testing/fuzz_check.h"

namespace {

using zenola::pc::ScriptedKey;

// A script that presses exactly these keys: each named key by its label, each plain
// byte as itself ("{" written "{{}").
std::string script_of(const std::vector<ScriptedKey>& keys) {
    std::string script;
    for (const auto& key : keys) {
        FUZZ_CHECK(!key.label.empty());
        if (key.label.front() == '{') {
            script += key.label;
        } else {
            FUZZ_CHECK(key.label.size() == 3 && key.label.front() == '"' && key.label.back() == '"');
            script += key.label[1] == '{' ? std::string("{{}") : std::string(1, key.label[1]);
        }
    }
    return script;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zenola::pc;
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const auto parsed = parse_key_script(script);
    if (const auto* fault = std::get_if<KeyScriptError>(&parsed)) {
        FUZZ_CHECK(fault->offset < script.size() && script[fault->offset] == '{');
        FUZZ_CHECK(!fault->message.empty());
        return 0;
    }
    const auto& keys = std::get<std::vector<ScriptedKey>>(parsed);
    FUZZ_CHECK(keys.size() <= script.size());
    const auto again = parse_key_script(script_of(keys));
    FUZZ_CHECK(std::holds_alternative<std::vector<ScriptedKey>>(again));
    const auto& same = std::get<std::vector<ScriptedKey>>(again);
    FUZZ_CHECK(same.size() == keys.size());
    for (std::size_t at = 0; at < keys.size(); ++at) {
        FUZZ_CHECK(same[at].event.character == keys[at].event.character);
        FUZZ_CHECK(same[at].event.scan == keys[at].event.scan);
        FUZZ_CHECK(same[at].is_break == keys[at].is_break);
        FUZZ_CHECK(same[at].label == keys[at].label);
    }
    return 0;
}
