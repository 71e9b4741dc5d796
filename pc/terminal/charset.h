// The character set of the user's locale, which decides the bytes the terminal is sent
// and how the bytes it sends for typed keys are read.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zenola::pc {

// What each byte shows in a character set other than UTF-8, as UTF-8 text; "" where the
// byte is no printable character of it (a control, undefined, or part of a longer
// sequence).
using CharsetBytes = std::array<std::string, 256>;

struct Charset {
    std::string codeset;  // as the C library names it: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968"
    bool utf8 = true;
    CharsetBytes bytes;   // filled when !utf8
};

// The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG). A locale
// that is not installed still tells its character set by its name ("de_DE.ISO-8859-1");
// without one, plain ASCII. The process's own locale is left as it was.
Charset locale_charset();

// The character set of that name, read through iconv; all bytes "" when iconv does not
// know it.
CharsetBytes charset_bytes(const std::string& codeset);

// UTF-8 text from outside the suite (the print server's messages) as the locale's
// character set can show it: each character the set has not, each control and each byte
// that is no UTF-8, as "?". The suite's own messages are ASCII, which every set has.
std::string in_locale_charset(std::string_view utf8);
// The same for the character set of that name (as the C library names it).
std::string in_charset(std::string_view utf8, const std::string& codeset);

// Pure: the character set a locale's name states ("de_DE.ISO-8859-1@euro" gives
// "ISO-8859-1"; "C" and "en_US" give ""), and whether a name is UTF-8's.
std::string codeset_in_locale_name(std::string_view name);
bool is_utf8(std::string_view codeset);

}  // namespace zenola::pc
