// The JSON texts the server sends the page: its events (the session, reports, the end) and
// the speaker's tones.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace zenola::web {

// `value` as compact JSON, its keys in the order written. A text that is not valid UTF-8
// (a file name, say) has U+FFFD in place of each byte that is not, so the page always gets
// JSON it can read and nothing is ever thrown.
std::string json_text(const nlohmann::ordered_json& value);

}  // namespace zenola::web
