// A transcript snapshot of the screen: a header line, then the 25 rows as UTF-8 glyphs
// with trailing blanks removed.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace zenola::platform {

// `key_label` names the key about to be pressed ("7", {F1}) or is "end".
std::string format_snapshot(const Machine& machine, std::string_view program, std::uint32_t key_number,
                            std::string_view key_label);

}  // namespace zenola::platform
