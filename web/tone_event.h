// A line of a session's tone channel ("T D N", "stop T", times in fine ticks of the
// suite's clock) as the page's tone frame: start and length in seconds, frequency in Hz.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zenola::web {

std::optional<std::string> tone_event_json(std::string_view line);

}  // namespace zenola::web
