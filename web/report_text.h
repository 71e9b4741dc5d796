// A printed report as text for a person: the printer's bytes are the PC character set;
// the text form gives each its glyph in UTF-8, keeping the line and page ends.
#pragma once

#include <string>
#include <string_view>

namespace zenola::web {

std::string report_text(std::string_view printed);

}  // namespace zenola::web
