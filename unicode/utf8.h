// UTF-8 as every part of the suite reads it: one set of rules for the terminal's key bytes,
// catalogue files and anything else that arrives as text.
//
// A well-formed character is a code point from U+0000 to U+10FFFF, other than the
// surrogates U+D800 to U+DFFF, written in its shortest form: 1 byte below U+0080, 2 below
// U+0800, 3 below U+10000, else 4. Everything else is refused: an overlong form (C0 80 for
// U+0000, E0 80 80, F0 80 80 80), a surrogate (ED A0 80), a code point beyond U+10FFFF
// (F4 90 80 80), the lead bytes C0, C1 and F5 to FF, a continuation byte with no lead, and
// a character cut short by a byte that does not continue it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zenola::unicode {

// What the bytes at the start of a text hold.
struct Utf8Character {
    enum class Kind {
        character,   // a well-formed character: `code`, in `length` bytes
        incomplete,  // the text ends inside a character that more bytes may still complete;
                     // `length` is the whole text
        invalid,     // no character starts here: `length` bytes (1 to 3) are to be passed
                     // over, and the byte after them is read afresh
    };
    Kind kind;
    char32_t code = 0;  // the code point of a `character`, else 0
    std::size_t length = 0;
};

// The character at the start of `bytes`, which must not be empty. An invalid start takes as
// few bytes as it can: the lead byte and the continuation bytes that could still have led
// to a well-formed character (Unicode's "maximal subpart"), so a bad byte never swallows a
// good character after it. Incremental use: feed what has arrived, and on `incomplete` wait
// for more bytes (or, when no more will come, treat the rest as invalid).
Utf8Character decode_utf8(std::string_view bytes);

// Whether all of `text` is well-formed UTF-8 (an empty text is).
bool is_valid_utf8(std::string_view text);

}  // namespace zenola::unicode
