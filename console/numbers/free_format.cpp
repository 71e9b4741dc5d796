#include "console/numbers/free_format.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "console/numbers/arithmetic.h"
#include "console/numbers/error_number.h"

namespace zenola {
namespace {

constexpr int significant_digits = 16;
constexpr Extended lowest_sixteen_digit = 1e15L;
constexpr Extended beyond_sixteen_digits = 1e16L;
constexpr Extended log10_of_2 = 0.301029995663981195213738894724493027L;

// The text is built in place: sign, at most 16 digits and a point, "E", the exponent's
// sign and up to four exponent digits (extended values reach 10^4932), the trailing blank.
constexpr int longest_text = 1 + significant_digits + 1 + 2 + 4 + 1;

class TextBuffer {
public:
    void add(char c) { text_[length_++] = c; }
    void add(const char* begin, const char* end) {
        while (begin != end) add(*begin++);
    }
    std::string str() const { return std::string(text_, static_cast<std::size_t>(length_)); }

private:
    char text_[longest_text];
    int length_ = 0;
};

// Writes the decimal digits of n at the end of `digits` (most significant first) and
// returns where they begin.
char* digits_of(std::uint64_t n, char* end) {
    char* begin = end;
    do {
        *--begin = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    return begin;
}

// The sixteen significant digits of a positive, finite x, and the power of ten p of the
// last of them: x is about d1..d16 x 10^p.
struct SixteenDigits {
    char digits[significant_digits];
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
        // 9999999999999999.5 and up carried into a seventeenth digit: 10^16 is 1 then
        // fifteen zeros one power higher.
        whole = lowest_sixteen_digit;
        ++last_power;
    }
    SixteenDigits result{};
    result.last_power = last_power;
    digits_of(static_cast<std::uint64_t>(whole), result.digits + significant_digits);
    return result;
}

// The end of `digits` once its trailing zeros are dropped.
const char* without_trailing_zeros(const char* begin, const char* end) {
    while (end != begin && end[-1] == '0') --end;
    return end;
}

}  // namespace

Checked<std::string> free_format_text(Extended x) {
    if (x == 0) return std::string(" 0 ");
    if (!std::isfinite(x)) return Checked<std::string>::failure(error::overflow);

    TextBuffer text;
    text.add(std::signbit(x) ? '-' : ' ');
    const Extended magnitude = std::fabs(x);

    if (magnitude < beyond_sixteen_digits && std::trunc(magnitude) == magnitude) {
        char digits[significant_digits];
        char* const end = digits + significant_digits;
        text.add(digits_of(static_cast<std::uint64_t>(magnitude), end), end);
        text.add(' ');
        return text.str();
    }

    const SixteenDigits number = sixteen_digits_of(magnitude);
    const char* const digits = number.digits;
    const char* const digits_end = digits + significant_digits;
    const int fraction_length = -number.last_power;
    if (fraction_length >= 0 && fraction_length <= significant_digits) {
        // From 0.1 to below 10^16: the point goes fraction_length digits from the right,
        // with no zero before it when no digit stands there. A value of 10^15 and more
        // that is not whole rounds to a whole number here and shows without a point.
        const char* const point = digits_end - fraction_length;
        text.add(digits, point);
        const char* const fraction_end = without_trailing_zeros(point, digits_end);
        if (fraction_end != point) {
            text.add('.');
            text.add(point, fraction_end);
        }
    } else {
        text.add(digits[0]);
        const char* const rest_end = without_trailing_zeros(digits + 1, digits_end);
        if (rest_end != digits + 1) {
            text.add('.');
            text.add(digits + 1, rest_end);
        }
        const int exponent = number.last_power + significant_digits - 1;
        text.add('E');
        text.add(exponent < 0 ? '-' : '+');
        // Three digits cover every single; extended values from 10^1000 take a fourth
        // rather than losing one.
        char exponent_digits[4];
        char* const exponent_end = exponent_digits + 4;
        const char* exponent_begin = digits_of(static_cast<std::uint64_t>(std::abs(exponent)), exponent_end);
        for (auto shown = exponent_end - exponent_begin; shown < 3; ++shown) text.add('0');
        text.add(exponent_begin, exponent_end);
    }
    text.add(' ');
    return text.str();
}

}  // namespace zenola
