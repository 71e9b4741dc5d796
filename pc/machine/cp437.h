// The PC character set: each of the 256 codes as the glyph the display adapter draws for
// it, in UTF-8. Code 0 and 255 draw as blanks, as on the screen they stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zenola::pc {

std::string_view cp437_glyph(std::uint8_t code);

// The code whose glyph `utf8` is (one character), if any; a blank is never one, since
// codes 0, 32 and 255 all draw as one and the keyboard gives the space as 32.
std::optional<std::uint8_t> cp437_code_of(std::string_view utf8);

}  // namespace zenola::pc
