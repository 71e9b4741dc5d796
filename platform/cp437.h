// The PC character set: each of the 256 codes as the glyph the display adapter draws for
// it, in UTF-8. Code 0 and 255 draw as blanks, as on the screen they stand for.
#pragma once

#include <cstdint>
#include <string_view>

namespace zenola::platform {

std::string_view cp437_glyph(std::uint8_t code);

}  // namespace zenola::platform
