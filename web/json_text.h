// A JSON string literal of any text (events to the page are JSON).
#pragma once

#include <string>
#include <string_view>

namespace zenola::web {

std::string json_quoted(std::string_view text);

}  // namespace zenola::web
