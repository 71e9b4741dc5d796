#include "console/free_format.h"

#include <cmath>
#include <cstdint>

#include "console/arithmetic.h"
#include "console/fatal_error.h"

namespace zenola {
namespace {

constexpr int significant_digits = 16;
constexpr Extended lowest_sixteen_digit = 1e15L;
constexpr Extended beyond_sixteen_digits = 1e16L;
constexpr Extended log10_of_2 = 0.301029995663981195213738894724493027L;

// Appends the decimal digits of n, most significant first.
void append_digits(std::string& text, std::uint64_t n) {
    char buffer[20];
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    while (length > 0) text += buffer[--length];
}

// The sixteen significant digits of a positive, finite x, and the power of ten of the
// last of them: x is about digits * 10^last_power.
struct SixteenDigits {
    std::string digits;
    int last_power;
};

SixteenDigits sixteen_digits_of(Extended magnitude) {
    // The binary exponent gives the decimal one to within one; one correction settles it.
    const int binary_exponent = std::ilogb(magnitude);
    const int estimate = static_cast<int>(std::lround(binary_exponent * log10_of_2));
    Extended scaled = times_power_of_ten(magnitude, significant_digits - 1 - estimate);
    int last_power = estimate - (significant_digits - 1);
    if (scaled >= beyond_sixteen_digits) {
        scaled /= 10;
        ++last_power;
    } else if (scaled < lowest_sixteen_digit) {
        scaled *= 10;
        --last_power;
    }
    Extended whole = std::nearbyint(scaled);  // ties to even in the console's rounding mode
    if (whole >= beyond_sixteen_digits) {
        // 9999999999999999.5 and up carried into a seventeenth digit.
        whole = lowest_sixteen_digit;
        ++last_power;
    }
    SixteenDigits result{{}, last_power};
    append_digits(result.digits, static_cast<std::uint64_t>(whole));
    return result;
}

void drop_trailing_zeros(std::string& digits) {
    const auto last = digits.find_last_not_of('0');
    digits.erase(last == std::string::npos ? 0 : last + 1);
}

}  // namespace

Checked<std::string> free_format_text(Extended x) {
    if (x == 0) return std::string(" 0 ");
    if (!std::isfinite(x)) return Checked<std::string>::failure(error::overflow);

    std::string text(1, std::signbit(x) ? '-' : ' ');
    const Extended magnitude = std::fabs(x);

    if (magnitude < beyond_sixteen_digits && std::trunc(magnitude) == magnitude) {
        append_digits(text, static_cast<std::uint64_t>(magnitude));
        text += ' ';
        return text;
    }

    const SixteenDigits number = sixteen_digits_of(magnitude);
    const int fraction_length = -number.last_power;
    if (fraction_length > 0 && fraction_length <= significant_digits) {
        // At least 0.1: the point goes fraction_length digits from the right, with no
        // zero in front of it when no digit stands before it.
        const auto integer_length = static_cast<std::size_t>(significant_digits - fraction_length);
        std::string fraction = number.digits.substr(integer_length);
        drop_trailing_zeros(fraction);
        text += number.digits.substr(0, integer_length);
        if (!fraction.empty()) text += '.' + fraction;
    } else {
        std::string rest = number.digits.substr(1);
        drop_trailing_zeros(rest);
        text += number.digits[0];
        if (!rest.empty()) text += '.' + rest;
        const int exponent = number.last_power + significant_digits - 1;
        text += exponent < 0 ? "E-" : "E+";
        // Three digits cover every single; extended values beyond 10^999 take a fourth.
        std::string exponent_digits;
        append_digits(exponent_digits, static_cast<std::uint64_t>(std::abs(exponent)));
        text.append(exponent_digits.size() < 3 ? 3 - exponent_digits.size() : 0, '0');
        text += exponent_digits;
    }
    text += ' ';
    return text;
}

}  // namespace zenola
