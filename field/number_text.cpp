/*
 * Turns doubles into text for output and measures text for column layout; the sign and hemisphere
 * letter are decided on the rounded digits, not on the value.
 */
#include "field/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zenola::field {

std::string fixed_text(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out(text);
    // With 2 decimals -0.004 prints as "-0.00" and becomes "0.00"; -0.01 holds a 1 and keeps its
    // sign.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string hemisphere_text(double value, char positive, char negative, int decimals) {
    const std::string size = fixed_text(std::fabs(value), decimals);
    if (size.find_first_not_of("0.") == std::string::npos) return size;
    return size + (value < 0 ? negative : positive);
}

std::string full_number(double value) {
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

std::size_t shown_width(std::string_view text) {
    std::size_t width = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte "é" counts
    // once.
    for (unsigned char c : text) width += (c & 0xc0) != 0x80;
    return width;
}

}  // namespace zenola::field
