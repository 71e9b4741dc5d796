// Text that comes from outside the program (a line of a catalogue or table file, an argument)
// is checked before anything reads it, and quoted in a message so that it cannot act on the
// terminal the message is read on: no control character, nothing that reorders or hides the
// text around it, and never more than a short excerpt of it. Free of I/O.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zenola::field {

// The longest line a catalogue or table file may hold, in bytes (its line end not counted):
// a few KiB, far more than any catalogue's line needs, and all a reader ever holds of one.
inline constexpr std::size_t longest_line = 4096;

// The most characters of an outside text a message repeats; a longer one is cut with "...".
inline constexpr std::size_t longest_excerpt = 40;

enum class Tabs { allowed, refused };

// Why `text` cannot be taken as text, or empty when it can: a NUL byte, a control character
// (C0 but a tab where tabs are allowed, DEL, C1), a bidirectional control (U+061C, U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069), a line or paragraph separator (U+2028,
// U+2029), or bytes that are not UTF-8 (overlong forms, surrogates and code points past
// U+10FFFF included). The reason names the character and the byte it starts at (the first
// is byte 1) and quotes the text around it.
std::string text_fault(std::string_view text, Tabs tabs = Tabs::allowed);

// Why a line of a catalogue or table file (without its line end) cannot be read, or empty:
// text_fault's reasons (tabs allowed) in its first longest_line bytes, else its length when
// it is longer ("the line is longer than 4096 bytes: ..."). The first is told first, so
// /dev/zero is refused for its NUL.
std::string line_fault(std::string_view line);

// `text` as a message shows it: in double quotes, at most `longest_excerpt` characters of it
// (then "..."), each control character, bidirectional control, separator or byte that is not
// UTF-8 written as an escape (\x00, \x1b, \u202e).
std::string shown_text(std::string_view text);

// The same without quotes or cut, for a file's name at the start of a message.
std::string escaped_text(std::string_view text);

// The part of a line a message quotes for a fault at byte `at` (0-based): from a little
// before it, cut as shown_text cuts, with "..." in front when the line starts earlier.
std::string excerpt_at(std::string_view line, std::size_t at);

}  // namespace zenola::field
