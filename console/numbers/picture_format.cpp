#include "console/numbers/picture_format.h"

#include <algorithm>
#include <cstring>

#include "console/numbers/error_number.h"
#include "console/numbers/free_format.h"

namespace zenola {
namespace {

constexpr std::size_t longest_format = 255;
// A value whose free-format exponent is below this shows as 0 in every field.
constexpr int smallest_shown_exponent = -36;

bool is_field_character(char c) {
    return c == '#' || c == '.' || c == '+' || c == '-' || c == '*' || c == '$' || c == ',' || c == '^';
}

bool is_forbidden_literal(char c) { return c == '!' || c == '&' || c == '\\'; }

// A field's text, built without allocating. A field is at most 255 positions and its
// content at most one character wider before the fit check; anything longer counts as
// too wide without being stored.
class FieldText {
public:
    static constexpr std::size_t capacity = longest_format + 2;

    void add(char c) {
        if (length_ < capacity) text_[length_] = c;
        ++length_;
    }
    void add(std::string_view text) {
        for (const char c : text) add(c);
    }
    std::size_t size() const { return length_; }
    std::string_view view() const { return {text_, std::min(length_, capacity)}; }

private:
    char text_[capacity];
    std::size_t length_ = 0;
};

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
    // A "$" takes its own position: a field needs one more for a digit.
    if (shape.integer_positions - (shape.dollar ? 1 : 0) + shape.fraction_positions <= 0) return refuse;
    if (carets > 0) {
        if (carets < 3) return refuse;
        shape.exponent_digits = carets - 2;
    }
    return shape;
}

// A number as the significant digits of its free-format text: the value is
// 0.d1d2... x 10^point. Zero has no digits. One place more than the free format's
// sixteen digits holds the carry of rounding.
struct DecimalDigits {
    bool negative = false;
    char digits[17] = {};
    int count = 0;
    int point = 0;
};

DecimalDigits decimal_digits_of(std::string_view free_text) {
    DecimalDigits number;
    number.negative = free_text[0] == '-';
    int point_at = -1;
    std::size_t at = 1;
    for (; at < free_text.size() && free_text[at] != ' ' && free_text[at] != 'E'; ++at) {
        if (free_text[at] == '.') {
            point_at = number.count;
        } else if (number.count < 16) {
            number.digits[number.count++] = free_text[at];
        }
    }
    number.point = point_at < 0 ? number.count : point_at;
    if (at < free_text.size() && free_text[at] == 'E') {
        const bool negative_exponent = free_text[at + 1] == '-';
        int exponent = 0;
        for (at += 2; at < free_text.size() && free_text[at] != ' '; ++at) exponent = exponent * 10 + (free_text[at] - '0');
        if (negative_exponent) exponent = -exponent;
        if (exponent < smallest_shown_exponent) return DecimalDigits{};
        number.point += exponent;
    }
    int leading_zeros = 0;
    while (leading_zeros < number.count && number.digits[leading_zeros] == '0') ++leading_zeros;
    if (leading_zeros == number.count) return DecimalDigits{};
    std::memmove(number.digits, number.digits + leading_zeros, static_cast<std::size_t>(number.count - leading_zeros));
    number.count -= leading_zeros;
    number.point -= leading_zeros;
    return number;
}

// Keeps the first `kept` digits (none when kept <= 0), rounding half up on the first
// dropped digit and carrying leftwards: 99.995 kept to four digits is 100.0.
void round_to_digits(DecimalDigits& number, int kept) {
    if (kept >= number.count) return;
    const bool round_up = kept >= 0 && number.digits[kept] >= '5';
    number.count = std::max(kept, 0);
    if (!round_up) return;
    int at = number.count;
    while (at > 0 && number.digits[at - 1] == '9') number.digits[--at] = '0';
    if (at > 0) {
        ++number.digits[at - 1];
    } else {
        std::memmove(number.digits + 1, number.digits, static_cast<std::size_t>(number.count));
        number.digits[0] = '1';
        ++number.count;
        ++number.point;
    }
}

// The digit at `index` of the value's digit string, zeros before and after.
char digit_at(const DecimalDigits& number, int index) {
    if (index < 0 || index >= number.count) return '0';
    return number.digits[index];
}

const char* sign_text(const FieldShape& shape, bool negative) {
    if (negative) return "-";
    if (shape.sign_place == SignPlace::floating) return "";
    return shape.sign_shows_plus ? "+" : " ";
}

// Puts the sign at its place and fills the field from the left; false when the number
// does not fit the field.
bool fit(const FieldShape& shape, const FieldText& body, bool negative, bool lone_zero, FieldText& field) {
    const std::string_view sign = sign_text(shape, negative);
    const auto width = static_cast<std::size_t>(shape.width);
    // A number below one shows "0" before its point while the field has room for it.
    const bool zero = lone_zero && sign.size() + body.size() < width;
    const std::size_t content = sign.size() + body.size() + (zero ? 1 : 0);
    if (content > width) return false;
    for (std::size_t at = content; at < width; ++at) field.add(shape.star_fill ? '*' : ' ');
    if (shape.sign_place != SignPlace::trailing) field.add(sign);
    std::string_view rest = body.view();
    if (zero && shape.dollar) {
        field.add('$');
        rest.remove_prefix(1);
    }
    if (zero) field.add('0');
    field.add(rest);
    if (shape.sign_place == SignPlace::trailing) field.add(sign);
    return true;
}

bool fixed_layout(const FieldShape& shape, DecimalDigits number, FieldText& field) {
    round_to_digits(number, number.point + shape.fraction_positions);
    const int integer_digit_count = std::max(number.point, 0);
    const int taken_by_dollar = shape.dollar ? 1 : 0;
    const int group_marks = shape.grouping && integer_digit_count > 0 ? (integer_digit_count - 1) / 3 : 0;
    if (integer_digit_count + group_marks + taken_by_dollar > shape.integer_positions) return false;

    FieldText body;
    if (shape.dollar) body.add('$');
    for (int at = 0; at < integer_digit_count; ++at) {
        if (group_marks > 0 && at > 0 && (integer_digit_count - at) % 3 == 0) body.add(',');
        body.add(digit_at(number, at));
    }
    // The point shows only when fraction digits follow it.
    if (shape.fraction_positions > 0) body.add('.');
    for (int at = 0; at < shape.fraction_positions; ++at) body.add(digit_at(number, number.point + at));
    const bool lone_zero = integer_digit_count == 0 && shape.integer_positions > taken_by_dollar;
    return fit(shape, body, number.negative, lone_zero, field);
}

bool exponent_layout(const FieldShape& shape, DecimalDigits number, FieldText& field) {
    // Without a sign place of its own, one leading position stays for the sign.
    const int sign_room = shape.sign_place == SignPlace::floating && shape.integer_positions > 0 ? 1 : 0;
    const int dollar_room = shape.dollar && shape.integer_positions > sign_room ? 1 : 0;
    const int integer_digits = shape.integer_positions - sign_room - dollar_room;
    const int shown_digits = integer_digits + shape.fraction_positions;
    if (shown_digits <= 0) return false;

    int exponent = 0;
    if (number.count > 0) {
        round_to_digits(number, shown_digits);
        if (number.count > shown_digits) --number.count;  // the carry made one digit more: a zero
        exponent = number.point - integer_digits;
    }
    FieldText body;
    if (dollar_room) body.add('$');
    for (int at = 0; at < integer_digits; ++at) body.add(digit_at(number, at));
    if (shape.fraction_positions > 0) body.add('.');
    for (int at = 0; at < shape.fraction_positions; ++at) body.add(digit_at(number, integer_digits + at));

    char exponent_text[8];
    char* const exponent_end = exponent_text + sizeof exponent_text;
    char* exponent_begin = exponent_end;
    int magnitude = exponent < 0 ? -exponent : exponent;
    do {
        *--exponent_begin = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const int exponent_length = static_cast<int>(exponent_end - exponent_begin);
    if (exponent_length > shape.exponent_digits) return false;
    body.add('E');
    body.add(exponent < 0 ? '-' : '+');
    for (int at = exponent_length; at < shape.exponent_digits; ++at) body.add('0');
    body.add(std::string_view(exponent_begin, static_cast<std::size_t>(exponent_length)));
    return fit(shape, body, number.negative, false, field);
}

}  // namespace

bool PictureFormat::field_starts_at(std::size_t at) const {
    const char c = format_[at];
    if (c == '.') return at + 1 < format_.size() && format_[at + 1] == '#';
    return is_field_character(c);
}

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
    const auto shape = shape_of(format_.substr(field_begin, position_ - field_begin));
    if (!shape.ok()) return Checked<std::string>::failure(shape.error());

    const auto free_text = free_format_text(x);
    if (!free_text.ok()) return free_text;
    const DecimalDigits number = decimal_digits_of(free_text.value());
    FieldText field;
    const bool fits = shape.value().exponent_digits > 0 ? exponent_layout(shape.value(), number, field)
                                                        : fixed_layout(shape.value(), number, field);
    if (fits) {
        piece += field.view();
    } else {
        // Overflow: "%" and the free-format text, its leading blank dropped.
        const std::string& text = free_text.value();
        piece += '%';
        piece += text[0] == '-' ? std::string_view(text) : std::string_view(text).substr(1);
    }

    if (const int failure = copy_literal_text(piece)) return Checked<std::string>::failure(failure);
    if (position_ == format_.size()) position_ = 0;
    return piece;
}

}  // namespace zenola
