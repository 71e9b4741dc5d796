/*
 * Lays one number at a time into the fields of a picture string. next_piece copies literal text up
 * to a field, cuts the field out and has shape_of read it; the number goes through its free-format
 * text into DecimalDigits, which fixed_layout or exponent_layout rounds and places, and fitted
 * adds sign and padding. An empty layout result means "does not fit" and turns into "%" plus the
 * free-format text. position_ survives between calls, so successive numbers use successive fields
 * and start over once the string is used up.
 */
#include "console/picture_format.h"

#include <algorithm>
#include <cstdlib>

#include "console/fatal_error.h"
#include "console/free_format.h"

namespace zenola {
namespace {

constexpr std::size_t longest_format = 255;
// A value whose free-format exponent is below this shows as 0 in every field.
constexpr int smallest_shown_exponent = -36;

bool is_field_character(char c) {
    return c == '#' || c == '.' || c == '+' || c == '-' || c == '*' || c == '$' || c == ',' || c == '^';
}

// copy_literal_text answers type_mismatch for these in plain text; after "_" they are copied like
// any other character.
bool is_forbidden_literal(char c) { return c == '!' || c == '&' || c == '\\'; }

// With floating, the field names no sign place: a minus goes directly before the number and uses
// up a position, and other values show no sign at all.
enum class SignPlace { floating, leading, trailing };

// What one field asks for, read from its characters.
struct FieldShape {
    int width = 0;               // every character of the field is one position
    int integer_positions = 0;   // "#", "*", "$" and "," before the point
    int fraction_positions = 0;  // "#" after the point
    SignPlace sign_place = SignPlace::floating;
    bool sign_shows_plus = false;  // "+" for zero and positive values, else a blank
    bool star_fill = false;
    bool dollar = false;
    bool grouping = false;
    int exponent_digits = 0;  // 0 for the fixed layout
};

// Needs a non-empty field, which next_piece ensures by calling only where a field starts. Signs
// are taken off both ends first, then the rest must read, in order, as integer positions, an
// optional point with "#" places, and carets; anything left over is refused.
Checked<FieldShape> shape_of(std::string_view field) {
    const auto refuse = Checked<FieldShape>::failure(error::illegal_function_call);
    FieldShape shape;
    shape.width = static_cast<int>(field.size());
    std::size_t begin = 0;
    std::size_t end = field.size();
    if (field[0] == '+' || field[0] == '-') {
        shape.sign_place = SignPlace::leading;
        shape.sign_shows_plus = field[0] == '+';
        ++begin;
    }
    // The check end > begin keeps a field of a single "+" from being read as both leading and
    // trailing sign; it goes on to be refused for having no digit place.
    if (end > begin && (field[end - 1] == '+' || field[end - 1] == '-')) {
        if (shape.sign_place == SignPlace::leading) return refuse;  // one sign place only
        shape.sign_place = SignPlace::trailing;
        shape.sign_shows_plus = field[end - 1] == '+';
        --end;
    }
    std::size_t at = begin;
    for (; at < end && field[at] != '.' && field[at] != '^'; ++at) {
        switch (field[at]) {
            case '#': break;
            case '*': shape.star_fill = true; break;
            case '$': shape.dollar = true; break;
            case ',': shape.grouping = true; break;
            default: return refuse;  // a sign in the middle of the field
        }
        ++shape.integer_positions;
    }
    if (at < end && field[at] == '.') {
        for (++at; at < end && field[at] == '#'; ++at) ++shape.fraction_positions;
    }
    int carets = 0;
    for (; at < end && field[at] == '^'; ++at) ++carets;
    if (at != end) return refuse;
    if (carets > 0) {
        // Two carets pay for the "E" and the exponent's sign, the rest are its digits, so three is
        // the least that works: "##.##^^^^" gets 4 - 2 = 2 exponent digits.
        if (carets < 3 || shape.integer_positions + shape.fraction_positions == 0) return refuse;
        shape.exponent_digits = carets - 2;
    }
    if (shape.integer_positions + shape.fraction_positions == 0) return refuse;  // no digit place
    return shape;
}

// A number as the digits of its free-format text: the value is 0.digits x 10^point.
// Zero has no digits.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    int point = 0;
};

// The first character is the sign or a blank, so digits are read from index 1. "-.05" collects
// "05" with the point at 0; dropping the leading zero leaves "5" and point -1, that is 0.5 x
// 10^-1. An exponent only shifts the point: " 1.5E+10" gives "15" and 1 + 10 = 11.
DecimalDigits decimal_digits_of(std::string_view free_text) {
    DecimalDigits number;
    number.negative = free_text[0] == '-';
    int point_at = -1;
    std::size_t at = 1;
    for (; at < free_text.size() && free_text[at] != ' ' && free_text[at] != 'E'; ++at) {
        if (free_text[at] == '.') point_at = static_cast<int>(number.digits.size());
        else number.digits += free_text[at];
    }
    number.point = point_at < 0 ? static_cast<int>(number.digits.size()) : point_at;
    if (at < free_text.size() && free_text[at] == 'E') {
        const int exponent = std::atoi(std::string(free_text.substr(at + 1)).c_str());
        // Returning the default value also drops the minus sign, so such a value is laid out
        // exactly like a plain zero.
        if (exponent < smallest_shown_exponent) return DecimalDigits{};
        number.point += exponent;
    }
    const auto first_significant = number.digits.find_first_not_of('0');
    if (first_significant == std::string::npos) return DecimalDigits{};
    number.digits.erase(0, first_significant);
    number.point -= static_cast<int>(first_significant);
    return number;
}

// Keeps the first `kept` digits (none when kept <= 0), rounding half up on the first
// dropped digit and carrying leftwards: 99.995 kept to four digits is 100.0.
void round_to_digits(DecimalDigits& number, int kept) {
    if (kept >= static_cast<int>(number.digits.size())) return;
    // With kept == 0 the first digit still decides: 0.6 in "#" has digits "6" and point 0, and
    // becomes "1" with point 1. A negative kept means the value starts further right than the
    // first dropped place, so it cannot round up.
    const bool round_up = kept >= 0 && number.digits[static_cast<std::size_t>(kept)] >= '5';
    number.digits.resize(static_cast<std::size_t>(std::max(kept, 0)));
    if (!round_up) return;
    std::size_t at = number.digits.size();
    while (at > 0 && number.digits[at - 1] == '9') number.digits[--at] = '0';
    if (at > 0) {
        ++number.digits[at - 1];
    } else {
        // Reached when all kept digits were 9, or none were kept. The string is now one digit
        // longer than kept, which exponent_layout has to trim.
        number.digits.insert(number.digits.begin(), '1');
        ++number.point;
    }
}

// The digit at `index` of the value's digit string, zeros before and after.
char digit_at(const DecimalDigits& number, long index) {
    if (index < 0 || index >= static_cast<long>(number.digits.size())) return '0';
    return number.digits[static_cast<std::size_t>(index)];
}

// Commas are counted from the right: a comma precedes a digit when the number of digits from it to
// the end is a multiple of three, as in 1,234,567.
std::string grouped_by_thousands(const std::string& digits) {
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
        grouped += digits[at];
    }
    return grouped;
}

// A leading or trailing sign place yields one character for every value, so columns of mixed signs
// stay aligned.
std::string sign_text(const FieldShape& shape, bool negative) {
    if (negative) return "-";
    if (shape.sign_place == SignPlace::floating) return "";
    return shape.sign_shows_plus ? "+" : " ";
}

// Puts the sign at its place and fills the field from the left; an empty result means
// the number does not fit.
std::string fitted(const FieldShape& shape, std::string body, bool negative, bool may_add_lone_zero) {
    const std::string sign = sign_text(shape, negative);
    if (may_add_lone_zero && sign.size() + body.size() < static_cast<std::size_t>(shape.width)) {
        // A number below one shows "0" before its point while the field has room.
        body.insert(body.begin() + (shape.dollar ? 1 : 0), '0');
    }
    // A sign in front goes before the "$", and the fill goes before both: -5 in "**$##" comes out
    // as "**-$5".
    std::string content = shape.sign_place == SignPlace::trailing ? body + sign : sign + body;
    if (content.size() > static_cast<std::size_t>(shape.width)) return {};
    content.insert(0, static_cast<std::size_t>(shape.width) - content.size(), shape.star_fill ? '*' : ' ');
    return content;
}

std::string fixed_layout(const FieldShape& shape, DecimalDigits number) {
    // Rounding has to come before the integer digits are counted, since a carry can add one: 9.96
    // in "#.#" keeps two digits, becomes 10.0 and no longer fits its single integer position.
    round_to_digits(number, number.point + shape.fraction_positions);
    const int integer_digit_count = std::max(number.point, 0);
    const int taken_by_dollar = shape.dollar ? 1 : 0;
    // The sign is not counted here; fitted catches it by the whole width, so -12 in "##" passes
    // this check and is refused there.
    if (integer_digit_count + taken_by_dollar > shape.integer_positions) return {};

    std::string integer_digits;
    for (int at = 0; at < integer_digit_count; ++at) integer_digits += digit_at(number, at);
    if (shape.grouping) {
        integer_digits = grouped_by_thousands(integer_digits);
        // Inserted commas use integer positions too: 1234 fits "#,###" as five characters but not
        // "#,##", although four digits alone would.
        if (static_cast<int>(integer_digits.size()) + taken_by_dollar > shape.integer_positions) return {};
    }
    std::string body = shape.dollar ? "$" + integer_digits : integer_digits;
    if (shape.fraction_positions > 0) {
        body += '.';
        // A negative point makes the first indexes negative, and digit_at turns those into the
        // zeros after the point: .05 has point -1, so the indexes -1 and 0 give "05".
        for (int at = 0; at < shape.fraction_positions; ++at) body += digit_at(number, number.point + at);
    }
    // Zero in "##" has an empty body at this stage, so the "0" it shows comes from this flag. A
    // field such as ".##" has no integer position and stays without one.
    const bool lone_zero = integer_digit_count == 0 && shape.integer_positions > taken_by_dollar;
    return fitted(shape, body, number.negative, lone_zero);
}

std::string exponent_layout(const FieldShape& shape, DecimalDigits number) {
    // Without a sign place of its own, one leading position stays for the sign.
    const int sign_room = shape.sign_place == SignPlace::floating && shape.integer_positions > 0 ? 1 : 0;
    // The "$" is shown only if an integer position is left after the one held for the sign.
    const int dollar_room = shape.dollar && shape.integer_positions > sign_room ? 1 : 0;
    const int integer_digits = shape.integer_positions - sign_room - dollar_room;
    const int shown_digits = integer_digits + shape.fraction_positions;
    if (shown_digits <= 0) return {};

    int exponent = 0;
    if (!number.digits.empty()) {
        round_to_digits(number, shown_digits);
        // Rounding 99.96 to three digits in "##.##^^^^" gives "1000" with point 3; the last zero
        // goes, the exponent becomes 3 - 1 = 2 and the field shows " 1.00E+02".
        if (static_cast<int>(number.digits.size()) > shown_digits) number.digits.pop_back();  // carried
        exponent = number.point - integer_digits;
    }
    std::string body = dollar_room ? "$" : "";
    for (int at = 0; at < integer_digits; ++at) body += digit_at(number, at);
    if (shape.fraction_positions > 0) {
        body += '.';
        for (int at = 0; at < shape.fraction_positions; ++at) body += digit_at(number, integer_digits + at);
    }
    std::string exponent_text = std::to_string(std::abs(exponent));
    // An exponent longer than its carets allow counts as overflow; a shorter one is padded with
    // zeros on the left.
    if (static_cast<int>(exponent_text.size()) > shape.exponent_digits) return {};
    exponent_text.insert(0, static_cast<std::size_t>(shape.exponent_digits) - exponent_text.size(), '0');
    body += exponent < 0 ? "E-" : "E+";
    body += exponent_text;
    return fitted(shape, body, number.negative, false);
}

}  // namespace

// A point opens a field only before "#", so a full stop in text stays literal. Other field
// characters open one even amid text: a lone "-" is taken as a field and refused by shape_of
// unless "_" stands before it.
bool PictureFormat::field_starts_at(std::size_t at) const {
    const char c = format_[at];
    if (c == '.') return at + 1 < format_.size() && format_[at + 1] == '#';
    return is_field_character(c);
}

// Stops at the next field or the end of the format and returns 0, or an error code with position_
// left on the refused character. A "_" as the last character stands for itself.
int PictureFormat::copy_literal_text(std::string& piece) {
    while (position_ < format_.size() && !field_starts_at(position_)) {
        const char c = format_[position_];
        if (is_forbidden_literal(c)) return error::type_mismatch;
        if (c == '_' && position_ + 1 < format_.size()) ++position_;  // the next character, as it is
        piece += format_[position_++];
    }
    return 0;
}

Checked<std::string> PictureFormat::next_piece(Extended x) {
    if (format_.size() > longest_format) return Checked<std::string>::failure(error::illegal_function_call);

    std::string piece;
    // Copies something only at the start of the format, because each successful call already takes
    // the text behind its field.
    if (const int failure = copy_literal_text(piece)) return Checked<std::string>::failure(failure);
    if (position_ == format_.size()) {
        position_ = 0;
        return Checked<std::string>::failure(error::illegal_function_call);  // no field to place x in
    }

    const std::size_t field_begin = position_;
    bool seen_point = false;
    for (; position_ < format_.size() && is_field_character(format_[position_]); ++position_) {
        if (format_[position_] == '.') {
            if (seen_point) break;  // a second point starts the next field
            seen_point = true;
        }
    }
    const auto shape = shape_of(std::string_view(format_).substr(field_begin, position_ - field_begin));
    if (!shape.ok()) return Checked<std::string>::failure(shape.error());

    const auto free_text = free_format_text(x);
    if (!free_text.ok()) return free_text;
    const DecimalDigits number = decimal_digits_of(free_text.value());
    const std::string field = shape.value().exponent_digits > 0 ? exponent_layout(shape.value(), number)
                                                                : fixed_layout(shape.value(), number);
    // A number that fits is padded to the field's width, which is at least one, so an empty string
    // can only mean overflow.
    if (field.empty()) {
        // Overflow: "%" and the free-format text, its leading blank dropped.
        const std::string& text = free_text.value();
        piece += '%';
        piece += text[0] == '-' ? text : text.substr(1);
    } else {
        piece += field;
    }

    // Text after the field belongs to this piece: "## and ##" gives " 5 and " for 5, then " 7" for
    // 7.
    if (const int failure = copy_literal_text(piece)) return Checked<std::string>::failure(failure);
    if (position_ == format_.size()) position_ = 0;
    return piece;
}

}  // namespace zenola
