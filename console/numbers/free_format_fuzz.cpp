// The free format of any single (the first four bytes) and of extended values over
// their whole range (the next ten bytes: a 64-bit significand and a binary exponent).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/numbers/error_number.h"
#include "console/numbers/free_format.h"
#include "pc/testing/fuzz_check.h"

namespace {

using zenola::Extended;

// The shape every free-format text has: sign place, digits with at most one point and
// no zero before it, at most sixteen of them, no trailing zero after a point, an
// optional exponent of three or four digits, one trailing blank.
void check_shape(const std::string& text, Extended x) {
    if (x == 0) {
        FUZZ_CHECK(text == " 0 ");
        return;
    }
    FUZZ_CHECK(text.size() >= 3 && text.back() == ' ');
    FUZZ_CHECK(text[0] == (std::signbit(x) && x != 0 ? '-' : ' '));
    const std::size_t exponent_at = text.find('E');
    const std::size_t mantissa_end = exponent_at == std::string::npos ? text.size() - 1 : exponent_at;
    const std::string mantissa = text.substr(1, mantissa_end - 1);
    FUZZ_CHECK(!mantissa.empty());
    int digits = 0;
    int points = 0;
    for (const char c : mantissa) {
        if (c == '.') {
            ++points;
        } else {
            FUZZ_CHECK(c >= '0' && c <= '9');
            ++digits;
        }
    }
    FUZZ_CHECK(digits >= 1 && digits <= 16 && points <= 1);
    if (points == 1) FUZZ_CHECK(mantissa.back() != '0' && mantissa.back() != '.');
    if (mantissa.size() > 1) FUZZ_CHECK(mantissa[0] != '0');
    if (exponent_at != std::string::npos) {
        FUZZ_CHECK(mantissa.size() == 1 || mantissa[1] == '.');
        FUZZ_CHECK(text[exponent_at + 1] == '+' || text[exponent_at + 1] == '-');
        const std::size_t exponent_digits = text.size() - 1 - (exponent_at + 2);
        FUZZ_CHECK(exponent_digits == 3 || exponent_digits == 4);
        // The exponent form is for values below 0.1 and from 10^16.
        FUZZ_CHECK(std::fabs(x) < 0.1L || std::fabs(x) >= 9999999999999999.5L);
    } else {
        FUZZ_CHECK(std::fabs(x) >= 0.09999999999999999L && std::fabs(x) < 1e16L);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zenola;
    if (size >= 4) {
        float single;
        std::memcpy(&single, data, sizeof single);
        const auto text = free_format_text(single);
        if (!std::isfinite(single)) {
            FUZZ_CHECK(!text.ok() && text.error() == error::overflow);
        } else {
            FUZZ_CHECK(text.ok());
            check_shape(text.value(), single);
            FUZZ_CHECK(text.value().size() <= 24);
            // Sixteen digits always name the single they came from.
            FUZZ_CHECK(std::strtof(text.value().c_str(), nullptr) == single);
        }
    }
    if (size >= 14) {
        std::uint64_t significand;
        std::int16_t exponent;
        std::memcpy(&significand, data + 4, sizeof significand);
        std::memcpy(&exponent, data + 12, sizeof exponent);
        const Extended x = std::ldexp(static_cast<Extended>(significand), exponent % 16500);
        const auto text = free_format_text(x);
        if (!std::isfinite(x)) {
            FUZZ_CHECK(!text.ok() && text.error() == error::overflow);
        } else {
            FUZZ_CHECK(text.ok());
            check_shape(text.value(), x);
            const Extended back = std::strtold(text.value().c_str(), nullptr);
            if (x == 0) {
                FUZZ_CHECK(back == 0);
            } else if (std::fabs(x) >= 1e-4930L && std::fabs(x) < 1.18973149535723e4932L) {
                // Below that, the denormal x itself has fewer than sixteen digits' worth;
                // above, the sixteen digits rounded up read back beyond the range.
                FUZZ_CHECK(std::fabs(back / x - 1) <= 1e-15L);
            }
        }
    }
    return 0;
}
