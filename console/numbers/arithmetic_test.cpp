/*
 * Checks the arithmetic rules at the edges where a result changes from a value to an error, or
 * from one rounding to the next. Most tests walk a table of inputs and compare either the value or
 * the error number, with outcome() and error_text() giving both the same text form. Expected
 * values are built with ldexp or long double literals, so that they carry the full extended
 * precision instead of a double's. The logarithm and large scaling cases allow a small tolerance,
 * because several roundings add up there.
 */
#include "console/numbers/arithmetic.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "console/numbers/error_number.h"

namespace zenola {
namespace {

constexpr Extended infinity = std::numeric_limits<Extended>::infinity();
const Extended not_a_number = std::numeric_limits<Extended>::quiet_NaN();

// Puts a value or an error into one string, so a wrong kind of result fails with a readable
// message. to_string keeps six decimals, too few to tell close extended values apart; the tests
// use it for errors and whole numbers.
template <typename T>
std::string outcome(const Checked<T>& result) {
    if (!result.ok()) return "error " + std::to_string(result.error());
    return std::to_string(static_cast<long double>(result.value()));
}

std::string error_text(int number) { return "error " + std::to_string(number); }

TEST(Store, RoundsToNearestSingleTiesToEven) {
    // Singles just above 1 are 2^-23 apart, so 1 + 2^-24 lies halfway and goes down to the even 1,
    // while 1 + 3 * 2^-24 goes up to 1 + 2^-22. The added 2^-60 survives in extended precision and
    // is enough to break the tie.
    const struct {
        Extended value;
        Single single;
    } cases[] = {
        {1 + std::ldexp(1.0L, -24), 1.0f},                                   // halfway: to even
        {1 + 3 * std::ldexp(1.0L, -24), 1 + std::ldexp(1.0f, -22)},          // halfway: to even, up
        {1 + std::ldexp(1.0L, -24) + std::ldexp(1.0L, -60), 1 + std::ldexp(1.0f, -23)},  // above halfway
        {2.1L, 2.0999999046325684f},
        {-2.1L, -2.0999999046325684f},
        {FLT_MAX, FLT_MAX},
        {static_cast<Extended>(FLT_MAX) + std::ldexp(1.0L, 102), FLT_MAX},  // below half a unit beyond
        {std::ldexp(1.0L, -149), std::ldexp(1.0f, -149)},                    // the smallest denormal
        {std::ldexp(1.0L, -151), 0.0f},                                      // too small: zero, no error
        {-std::ldexp(1.0L, -151), -0.0f},
        {1e-4000L, 0.0f},
    };
    for (const auto& c : cases) {
        const auto stored = single_of(c.value, ArithmeticFault::none);
        ASSERT_TRUE(stored.ok()) << static_cast<double>(c.value);
        EXPECT_EQ(stored.value(), c.single) << static_cast<double>(c.value);
        // 0.0 and -0.0 compare equal, so the sign of a value that vanished needs its own check.
        EXPECT_EQ(std::signbit(stored.value()), std::signbit(c.single));
    }
}

TEST(Store, ValuesThatNoSingleHolds) {
    // The last place of FLT_MAX is worth 2^104, so adding 2^103 lands exactly halfway to 2^128,
    // and the tie goes up, out of range. Adding 2^102 would still round down to FLT_MAX.
    const Extended half_unit_beyond = static_cast<Extended>(FLT_MAX) + std::ldexp(1.0L, 103);
    // The fault decides the error when the value is infinite or not a number; the finite values
    // here are error 6 by their size alone.
    const struct {
        Extended value;
        ArithmeticFault fault;
        int error;
    } cases[] = {
        {half_unit_beyond, ArithmeticFault::none, error::overflow},  // rounds up to 2^128
        {-half_unit_beyond, ArithmeticFault::none, error::overflow},
        {1e39L, ArithmeticFault::none, error::overflow},
        {infinity, ArithmeticFault::none, error::overflow},
        {infinity, ArithmeticFault::overflow, error::overflow},
        {-infinity, ArithmeticFault::division_by_zero, error::division_by_zero},
        {not_a_number, ArithmeticFault::none, error::illegal_function_call},
        {not_a_number, ArithmeticFault::overflow, error::overflow},         // inf - inf after an overflow
        {not_a_number, ArithmeticFault::division_by_zero, error::division_by_zero},  // x/0 * 0
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(single_of(c.value, c.fault)), error_text(c.error)) << static_cast<double>(c.value);
    }
    // A fault on the way does not matter when the result is a number a single holds.
    EXPECT_EQ(single_of(0.5L, ArithmeticFault::division_by_zero).value(), 0.5f);
}

TEST(Store, FitsInSingleTellsAnEntryBeyondTheRangeWithoutAFault) {
    const Extended half_unit_beyond = static_cast<Extended>(FLT_MAX) + std::ldexp(1.0L, 103);
    const struct {
        Extended value;
        bool fits;
    } cases[] = {
        {0, true},
        {FLT_MAX, true},
        {static_cast<Extended>(FLT_MAX) + std::ldexp(1.0L, 102), true},  // rounds down to FLT_MAX
        {half_unit_beyond, false},                                       // rounds up to 2^128
        {-half_unit_beyond, false},
        {1e39L, false},
        {-1e39L, false},
        {infinity, false},
        {not_a_number, false},
    };
    for (const auto& c : cases) {
        // Exception flags stay set until cleared, so an earlier case could spoil the check below.
        // single_of also runs before that check and must raise no overflow: it converts to single
        // only after fits_in_single agrees.
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(fits_in_single(c.value), c.fits) << static_cast<double>(c.value);
        EXPECT_EQ(single_of(c.value, ArithmeticFault::none).ok(), c.fits) << static_cast<double>(c.value);
        // Asking leaves no overflow behind for the next store to take as its own.
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW), 0) << static_cast<double>(c.value);
    }
}

TEST(Quotient, DivisionByZeroAndOverflow) {
    EXPECT_EQ(quotient_of(1, 4).value(), 0.25L);
    EXPECT_EQ(quotient_of(1, 3).value(), 1.0L / 3);
    EXPECT_EQ(quotient_of(-7, 2).value(), -3.5L);
    // The quotient, 1e-8000, is below the extended range and becomes 0, which is not an error.
    EXPECT_EQ(quotient_of(1e-4000L, 1e4000L).value(), 0);
    // The divisor is tested before dividing, so 0/0 and infinity/0 give error 11 too, and -0.0
    // counts as zero.
    for (const auto& [a, b] : {std::pair{1.0L, 0.0L}, {0.0L, 0.0L}, {-1.0L, -0.0L}, {infinity, 0.0L}}) {
        EXPECT_EQ(outcome(quotient_of(a, b)), error_text(error::division_by_zero)) << static_cast<double>(a);
    }
    EXPECT_EQ(outcome(quotient_of(1e4000L, 1e-4000L)), error_text(error::overflow));
    EXPECT_EQ(outcome(quotient_of(infinity, infinity)), error_text(error::illegal_function_call));
}

TEST(RoundToInteger, NearestTiesToEvenWithinSixteenBits) {
    const struct {
        Extended value;
        int integer;
    } cases[] = {
        {2.5L, 2},          {3.5L, 4},         {-2.5L, -2},         {0.5L, 0},        {1.5L, 2},
        {-0.5L, 0},         {2.4999L, 2},      {2.5001L, 3},        {32767.4L, 32767}, {-32768.5L, -32768},
        {-32767.6L, -32768}, {0, 0},           {-7.9L, -8},
    };
    for (const auto& c : cases) {
        // -0.5 rounds to -0, but the 16-bit integer has no negative zero, so the text matches that
        // of 0.
        EXPECT_EQ(outcome(integer16_of(c.value)), std::to_string(static_cast<long double>(c.integer)))
            << static_cast<double>(c.value);
    }
    // 32767.5 is a tie that goes to the even 32768, just out of range, whereas -32768.5 goes to
    // -32768 and fits. Not a number fails both range comparisons, so it is refused as well.
    for (const Extended x : {40000.0L, 32767.5L, 32768.0L, -32768.6L, -40000.0L, 1e30L, infinity, -infinity, not_a_number}) {
        EXPECT_EQ(outcome(integer16_of(x)), error_text(error::overflow)) << static_cast<double>(x);
    }
}

TEST(Power, WholeExponentsBySquaring) {
    const Single x = 1.1f;
    const Extended square = static_cast<Extended>(x) * x;  // one rounding
    EXPECT_EQ(power_of(x, 2).value(), square);
    EXPECT_EQ(power_of(6378, 2).value(), 40678884);
    EXPECT_EQ(power_of(3, 3).value(), 27);
    // Exponent 3 is binary 11: the result takes -2, the base is squared to 4, and the result
    // becomes -8.
    EXPECT_EQ(power_of(-2, 3).value(), -8);
    EXPECT_EQ(power_of(-2, 2).value(), 4);
    EXPECT_EQ(power_of(2, -2).value(), 0.25L);
    EXPECT_EQ(power_of(-2, -3).value(), -0.125L);
    EXPECT_EQ(power_of(5, 0).value(), 1);
    // With exponent 0 the squaring loop never runs and the result stays 1, even for base 0.
    EXPECT_EQ(power_of(0, 0).value(), 1);
    EXPECT_EQ(power_of(0, 3).value(), 0);
    EXPECT_EQ(power_of(2, 64).value(), std::ldexp(1.0L, 64));
    EXPECT_EQ(power_of(10, -5000).value(), 0);  // 10^5000 is beyond the range: its reciprocal is 0
    EXPECT_EQ(power_of(-1, 1e30L).value(), 1);  // beyond the squaring range, every exponent is even
}

TEST(Power, OtherExponentsByLogarithm) {
    // The logarithm, the product and the exponential each round, so exact equality cannot be
    // expected here.
    EXPECT_NEAR(power_of(2, 0.5L).value(), std::sqrt(2.0L), 1e-18L);
    EXPECT_NEAR(power_of(8, 1.0L / 3).value(), 2, 1e-18L);
    EXPECT_NEAR(power_of(10, -1.5L).value(), 1 / std::sqrt(1000.0L), 1e-18L);
    EXPECT_EQ(power_of(0, 0.5L).value(), 0);
    // 1e30 is a whole number but above 2^64 - 1, so it goes through the logarithm; exp of about
    // -6.9e29 vanishes to 0.
    EXPECT_EQ(power_of(0.5L, 1e30L).value(), 0);
}

TEST(Power, Errors) {
    // An infinite exponent does not count as whole, so -2 is refused with it. Zero to a negative
    // power is caught before any computing, and 2^1e30 becomes infinite in exp.
    const struct {
        Extended base;
        Extended exponent;
        int error;
    } cases[] = {
        {-8, 1.0L / 3, error::illegal_function_call},  // a negative base needs a whole exponent
        {-2, 0.5L, error::illegal_function_call},
        {-2, infinity, error::illegal_function_call},
        {0, -1, error::division_by_zero},
        {0, -0.5L, error::division_by_zero},
        {10, 5000, error::overflow},
        {0.1L, -5000, error::overflow},               // 0.1^5000 vanished: its reciprocal overflows
        {2, 1e30L, error::overflow},
        {not_a_number, 2, error::illegal_function_call},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(power_of(c.base, c.exponent)), error_text(c.error))
            << static_cast<double>(c.base) << " ^ " << static_cast<double>(c.exponent);
    }
}

TEST(PowersOfTen, TabledPowersAreTheNearestExtendedValues) {
    EXPECT_EQ(times_power_of_ten(1, 0), 1);
    EXPECT_EQ(times_power_of_ten(3, 5), 300000);
    EXPECT_EQ(times_power_of_ten(3, -2), 3.0L / 100);
    // 10^27 is 2^27 * 5^27, and 5^27 takes 63 bits, within the 64 of an extended significand; 5^28
    // needs 66.
    EXPECT_EQ(times_power_of_ten(1, 27), 1e27L);  // the last exact power
    EXPECT_EQ(times_power_of_ten(1, 64), 1e64L);
    EXPECT_EQ(times_power_of_ten(1, -64), 1 / 1e64L);
    // 4000 is 62 * 64 + 32, so the value is multiplied by 10^64 62 times and then by 10^32. Each
    // step may round, hence the tolerance, taken on the ratio because the numbers themselves are
    // huge.
    EXPECT_NEAR(times_power_of_ten(1, 4000) / 1e4000L, 1, 1e-17L);
    EXPECT_NEAR(times_power_of_ten(1, -4000) / 1e-4000L, 1, 1e-17L);
    // From the smallest denormal, 2^-16445, to sixteen digits.
    EXPECT_NEAR(times_power_of_ten(std::ldexp(1.0L, -16445), 4966) / 3645199531882474.6L, 1, 1e-17L);
}

}  // namespace
}  // namespace zenola
