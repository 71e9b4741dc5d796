// Reading a number from the start of a text. Never fails: anything that is not a number
// of the accepted shape reads as 0, and reading stops at the first byte that does not fit.
#include <cstdint>
#include <string_view>

#include "console/numbers/arithmetic.h"
#include "console/numbers/numbers.h"

namespace zenola {
namespace {

constexpr std::size_t most_mantissa_digits = 18;
constexpr int largest_running_exponent = 324;
constexpr int largest_final_power = 306;

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of base, or -1 when it is none.
int digit_value(char c, int base) {
    int value = -1;
    if (is_decimal_digit(c)) value = c - '0';
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    return value < base ? value : -1;
}

// The whole number after "&": &H hexadecimal, &B binary, &O / &Q or bare digits octal.
// It is read as an unsigned 16-bit value and taken as signed; a number that needs more
// than 16 bits is no 16-bit value and reads as 0, like too long a decimal number. `text`
// starts after the "&"; the length counts from there.
NumberAtStart based_value(std::string_view text) {
    int base = 8;
    std::size_t at = 0;
    if (!text.empty()) {
        switch (text[0]) {
            case 'H': case 'h': base = 16; at = 1; break;
            case 'B': case 'b': base = 2; at = 1; break;
            case 'O': case 'o': case 'Q': case 'q': base = 8; at = 1; break;
            default: break;
        }
    }
    const std::size_t first_digit = at;
    std::uint32_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = digit_value(text[at], base);
        if (digit < 0) break;
        value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
        if (value > 0xFFFF) return {0, 0};
    }
    if (at == first_digit) return {0, 0};
    return {static_cast<Extended>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value))), at};
}

}  // namespace

Extended value_of(std::string_view text) { return number_at_start(text).value; }

NumberAtStart number_at_start(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
    if (at < text.size() && text[at] == '&') {
        const NumberAtStart based = based_value(text.substr(at + 1));
        return {based.value, based.length == 0 ? 0 : at + 1 + based.length};
    }

    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }

    // The digits are gathered as one whole number; past 18 of them the result is 0
    // anyway, so the count goes on but the number stops growing.
    std::uint64_t mantissa = 0;
    std::size_t digit_count = 0;
    std::size_t fraction_digits = 0;
    bool seen_point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (is_decimal_digit(c)) {
            if (digit_count < most_mantissa_digits) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
            ++digit_count;
            if (seen_point) ++fraction_digits;
        } else if (c == '.' && !seen_point) {
            seen_point = true;
        } else {
            break;
        }
    }
    if (digit_count == 0 || digit_count > most_mantissa_digits) return {0, 0};

    int exponent = 0;
    if (at < text.size() && (text[at] == 'E' || text[at] == 'e' || text[at] == 'D' || text[at] == 'd')) {
        ++at;
        bool negative_exponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negative_exponent = text[at] == '-';
            ++at;
        }
        bool any_exponent_digit = false;
        for (; at < text.size() && is_decimal_digit(text[at]); ++at) {
            exponent = exponent * 10 + (text[at] - '0');
            if (exponent > largest_running_exponent) return {0, 0};
            any_exponent_digit = true;
        }
        if (!any_exponent_digit) return {0, 0};
        if (negative_exponent) exponent = -exponent;
    }

    const int final_power = exponent - static_cast<int>(fraction_digits);
    if (final_power < -largest_final_power || final_power > largest_final_power) return {0, 0};
    const Extended magnitude = times_power_of_ten(static_cast<Extended>(mantissa), final_power);
    return {negative ? -magnitude : magnitude, at};
}

}  // namespace zenola
