#include "console/numbers/arithmetic.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "console/numbers/error_number.h"

namespace zenola {
namespace {

// Decimal literals are rounded once by the compiler, so each entry is the extended value
// nearest to its power of ten.
constexpr std::array<Extended, 65> powers_of_ten = {
    1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L,
    1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
    1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
    1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
    1e32L, 1e33L, 1e34L, 1e35L, 1e36L, 1e37L, 1e38L, 1e39L,
    1e40L, 1e41L, 1e42L, 1e43L, 1e44L, 1e45L, 1e46L, 1e47L,
    1e48L, 1e49L, 1e50L, 1e51L, 1e52L, 1e53L, 1e54L, 1e55L,
    1e56L, 1e57L, 1e58L, 1e59L, 1e60L, 1e61L, 1e62L, 1e63L,
    1e64L
};

constexpr int largest_tabled_power = static_cast<int>(powers_of_ten.size()) - 1;

// Whole exponents up to this size go by squaring: at most 64 squarings and multiplications,
// and beyond it any base other than 0 and +-1 overflows or vanishes anyway.
constexpr Extended largest_squared_exponent = 18446744073709551615.0L;  // 2^64 - 1

}  // namespace

bool fits_in_single(Extended value) {
    // Halfway between the largest single, 0x1.fffffep127, and 2^128: from there on the
    // rounding to nearest, ties to even, gives an infinity.
    constexpr Extended first_beyond = 0x1.ffffffp127L;
    return std::fabs(value) < first_beyond;
}

Checked<Single> single_of(Extended value, ArithmeticFault fault) {
    if (!std::isfinite(value)) {
        if (fault == ArithmeticFault::division_by_zero) return Checked<Single>::failure(error::division_by_zero);
        if (fault == ArithmeticFault::overflow || std::isinf(value)) return Checked<Single>::failure(error::overflow);
        return Checked<Single>::failure(error::illegal_function_call);
    }
    if (!fits_in_single(value)) return Checked<Single>::failure(error::overflow);
    return static_cast<Single>(value);
}

Checked<Extended> quotient_of(Extended a, Extended b) {
    if (b == 0) return Checked<Extended>::failure(error::division_by_zero);
    const Extended result = a / b;
    if (std::isinf(result)) return Checked<Extended>::failure(error::overflow);
    if (std::isnan(result)) return Checked<Extended>::failure(error::illegal_function_call);
    return result;
}

Checked<Integer16> integer16_of(Extended x) {
    // nearbyintl rounds in the current mode, which the console never changes from
    // nearest-even.
    const Extended whole = std::nearbyint(x);
    if (!(whole >= -32768 && whole <= 32767)) return Checked<Integer16>::failure(error::overflow);
    return static_cast<Integer16>(whole);
}

Checked<Extended> power_of(Extended base, Extended exponent) {
    const bool whole_exponent = std::isfinite(exponent) && std::trunc(exponent) == exponent;
    if (base < 0 && !whole_exponent) return Checked<Extended>::failure(error::illegal_function_call);
    if (base == 0 && exponent < 0) return Checked<Extended>::failure(error::division_by_zero);

    Extended result;
    if (whole_exponent && std::fabs(exponent) <= largest_squared_exponent) {
        auto count = static_cast<std::uint64_t>(std::fabs(exponent));
        Extended square = base;
        result = 1;
        while (count != 0) {
            if (count & 1U) result = result * square;
            count >>= 1U;
            if (count != 0) square = square * square;
        }
        if (exponent < 0) {
            // base^|n| vanished below the extended range, so its reciprocal is beyond it.
            if (result == 0) return Checked<Extended>::failure(error::overflow);
            result = 1 / result;
        }
    } else if (base == 0) {
        result = 0;  // a positive exponent: ln(0) would make exp(-inf)
    } else if (base < 0) {
        // A whole exponent too large to square: only the sign of the result depends on
        // its parity, and every such exponent is even in extended precision.
        result = std::exp(exponent * std::log(-base));
    } else {
        result = std::exp(exponent * std::log(base));
    }
    if (std::isnan(result)) return Checked<Extended>::failure(error::illegal_function_call);
    if (std::isinf(result)) return Checked<Extended>::failure(error::overflow);
    return result;
}

Extended times_power_of_ten(Extended value, int n) {
    while (n > largest_tabled_power) {
        value *= powers_of_ten[largest_tabled_power];
        n -= largest_tabled_power;
    }
    while (n < -largest_tabled_power) {
        value /= powers_of_ten[largest_tabled_power];
        n += largest_tabled_power;
    }
    return n >= 0 ? value * powers_of_ten[static_cast<std::size_t>(n)]
                  : value / powers_of_ten[static_cast<std::size_t>(-n)];
}

}  // namespace zenola
