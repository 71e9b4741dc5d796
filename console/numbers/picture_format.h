// Picture formats such as "###.## INCHES": literal text around numeric fields, one field
// per number. The format in use and the place where the next number's work begins make
// up the picture state of one output statement.
//
// A field is a run of field characters: "#" (a digit position), "." (the point; it starts
// a field only when "#" follows it, and a second point ends the field) and the option
// characters, each taking one position of the field:
//   "+"  first or last in the field: a sign place showing "+" or "-";
//   "-"  first or last in the field: a sign place showing "-" or a blank;
//   "*"  a digit position before the point; any "*" fills the unused positions with "*"
//        instead of blanks;
//   "$"  a digit position before the point; any "$" puts a "$" right before the number;
//   ","  a digit position before the point; any "," groups the whole part by thousands;
//   "^"  three or more after the digit positions: exponent form, "E", the exponent's sign
//        and as many exponent digits as there are "^" beyond two.
// Without a sign place a negative number takes a "-" in front, inside the field's width.
// A field that mixes these in any other way ("*", "$" or "," after the point, a sign in
// the middle, fewer than three "^", a field without a digit position besides "$") is
// error 5, and so is a format with no field at all, which could never place a number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/numbers/checked.h"
#include "console/numbers/numbers.h"

namespace zenola {

// The picture state of one statement. It refers to the format, which must outlive it.
class PictureFormat {
public:
    explicit PictureFormat(std::string_view format) : format_(format) {}

    // The piece of text for the next number of the statement: the literal text before
    // its field, the field, and the literal text after it up to the next field or the
    // end of the format (after which the next number starts again at the beginning).
    // Errors: 5 for a format over 255 characters, a format without a field or a field
    // this console cannot lay out; 13 for "!", "&" or "\" in the literal text; 6 for a
    // value that is infinite or not a number.
    Checked<std::string> next_piece(Extended x);

private:
    int copy_literal_text(std::string& piece);
    bool field_starts_at(std::size_t at) const;

    std::string_view format_;
    std::size_t position_ = 0;  // where the next number's work begins
};

}  // namespace zenola
