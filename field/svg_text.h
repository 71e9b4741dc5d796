// Text written into an svg chart: escaped for XML, and names cut to the room a label has.
// Free of I/O.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zenola::field {

// `text` with the characters XML gives a meaning (& < > ") written as entities, fit for an
// element's text and for an attribute's quoted value.
std::string svg_escaped(std::string_view text);

// `name` cut to its first `longest` characters (UTF-8 characters, not bytes, so a character
// is never split) followed by an ellipsis when it is longer; otherwise `name` as it is.
std::string svg_label(std::string_view name, std::size_t longest);

}  // namespace zenola::field
