// A transcript snapshot of the screen: a header line, then the 25 rows as UTF-8 glyphs
// with trailing blanks removed.
#pragma once

#include <string>
#include <string_view>

#include "pc/machine/machine.h"

namespace zenola::pc {

// `key_label` names the key about to be pressed ("7", {F1}) or is "end". Appends to
// `text`, which needs no more room than longest_snapshot_bytes for it.
void format_snapshot(std::string& text, const Machine& machine, std::string_view program, std::uint32_t key_number,
                     std::string_view key_label);

// Room for the longest snapshot: a header of a program name and key label of up to 64
// bytes each, and 25 rows of 80 glyphs of 3 bytes.
inline constexpr std::size_t longest_snapshot_bytes = 200 + screen_rows * (screen_columns * 3 + 1);

}  // namespace zenola::pc
