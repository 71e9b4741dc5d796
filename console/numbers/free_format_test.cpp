#include "console/numbers/free_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "console/numbers/error_number.h"

namespace zenola {
namespace {

struct Shown {
    Extended value;
    const char* text;
};

std::string shown(Extended x) {
    const auto text = free_format_text(x);
    if (!text.ok()) return "error " + std::to_string(text.error());
    return text.value();
}

// Values as the programs hold them: stored into a single first.
Extended single(Extended x) { return static_cast<Single>(x); }

TEST(FreeFormat, ShortDecimalsAndWholeNumbers) {
    const Shown cases[] = {
        {0, " 0 "},          {-0.0L, " 0 "},       {5, " 5 "},         {-5, "-5 "},
        {12.5L, " 12.5 "},   {0.5L, " .5 "},       {-0.25L, "-.25 "},  {1.5L, " 1.5 "},
        {255, " 255 "},      {6378.0L * 6378, " 40678884 "},
        {single(123456789), " 123456792 "},        {single(5e15L), " 5000000136282112 "},
        {9999999999999999.0L, " 9999999999999999 "}, {-32768, "-32768 "},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FreeFormat, SinglesThatAreNotShortDecimalsKeepSixteenDigits) {
    const Shown cases[] = {
        {single(2.1L), " 2.099999904632568 "},     {single(0.1L), " .1000000014901161 "},
        {single(1.0L / 3), " .3333333432674408 "}, {single(99.99L), " 99.98999786376953 "},
        {single(1234.5678L), " 1234.567749023438 "}, {single(0.3L), " .300000011920929 "},
        {-single(2.1L), "-2.099999904632568 "},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FreeFormat, ExponentFormBelowOneTenthAndFromTenToTheSixteenth) {
    const Shown cases[] = {
        {single(0.05L), " 5.000000074505806E-002 "},  {0.0625L, " 6.25E-002 "},
        {single(0.001L), " 1.000000047497451E-003 "}, {single(1e16L), " 1.000000027256422E+016 "},
        {single(1e20L), " 1.000000020040877E+020 "},  {-0.0625L, "-6.25E-002 "},
        {1e16L, " 1E+016 "},                           {std::ldexp(1.0L, -149), " 1.401298464324817E-045 "},
        {-std::ldexp(1.0L, -149), "-1.401298464324817E-045 "}, {single(1e-38L), " 9.999999350456404E-039 "},
        {FLT_MAX, " 3.402823466385289E+038 "},         {1e-300L, " 1E-300 "},
        {1e1000L, " 1E+1000 "},                        {LDBL_MAX, " 1.189731495357232E+4932 "},
        {std::numeric_limits<Extended>::denorm_min(), " 3.645199531882475E-4951 "},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FreeFormat, RoundingThatCarriesIntoANewDigit) {
    // 0.99999999999999999 has sixteen nines and more: it rounds up to a power of ten,
    // which is shown with one digit, not seventeen.
    const Shown cases[] = {
        {0.99999999999999999L, " 1 "},
        {0.099999999999999999L, " .1 "},
        {99999999999999999.0L, " 1E+017 "},
        {9999999999999999.5L, " 1E+016 "},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FreeFormat, HalfwayBetweenSixteenDigitsRoundsToEven) {
    // Both lie exactly halfway: the sixteenth digit ends up even. Values of 10^15 and
    // more that are not whole keep the plain layout, without a point.
    EXPECT_EQ(shown(1000000000000000.5L), " 1000000000000000 ");
    EXPECT_EQ(shown(1000000000000001.5L), " 1000000000000002 ");
    EXPECT_EQ(shown(-1000000000000001.25L), "-1000000000000001 ");
    EXPECT_EQ(shown(0.1000000000000000125L), " .1 ");
}

TEST(FreeFormat, LayoutBoundaries) {
    const float below_one_tenth = std::nextafter(0.1f, 0.0f);
    const Shown cases[] = {
        // 0.1 and up: fixed layout; below it the exponent form.
        {0.1L, " .1 "},
        {below_one_tenth, " 9.999999403953552E-002 "},
        {-0.1L, "-.1 "},
        // Whole numbers below 10^16 show every digit; from 10^16 the exponent form.
        {9999999999999998.0L, " 9999999999999998 "},
        {-9999999999999999.0L, "-9999999999999999 "},
        {1.5e16L, " 1.5E+016 "},
        {12345678901234567.0L, " 1.234567890123457E+016 "},
        {123456789012345.6L, " 123456789012345.6 "},
        {1234567890123456.7L, " 1234567890123457 "},
        // A fraction with more than sixteen digits in all is cut to sixteen.
        {1.0L / 7, " .1428571428571429 "},
        {100.0L / 7, " 14.28571428571429 "},
    };
    for (const auto& c : cases) EXPECT_EQ(shown(c.value), c.text) << static_cast<double>(c.value);
}

TEST(FreeFormat, InfinityAndNotANumberAreOverflow) {
    const Extended cases[] = {std::numeric_limits<Extended>::infinity(),
                              -std::numeric_limits<Extended>::infinity(),
                              std::numeric_limits<Extended>::quiet_NaN()};
    for (const Extended x : cases) EXPECT_EQ(shown(x), "error " + std::to_string(error::overflow));
}

// Every single from a sweep of bit patterns reads back exactly from its own text: the
// sixteen digits always pin the single down, whatever layout the text takes.
TEST(FreeFormat, EverySingleReadsBackFromItsText) {
    std::uint32_t state = 12345;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525U + 1013904223U;
        const std::uint32_t bits = state;
        float x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        const std::string text = shown(x);
        ASSERT_TRUE(text.front() == ' ' || text.front() == '-') << text;
        ASSERT_EQ(text.back(), ' ') << text;
        ASSERT_LE(text.size(), 24U) << text;
        const std::size_t mantissa_end = std::min(text.find('E'), text.size() - 1);
        if (text.find('.') < mantissa_end) {
            ASSERT_NE(text[mantissa_end - 1], '0') << text;
        }
        const float back = std::strtof(text.c_str(), nullptr);
        ASSERT_EQ(back, x) << text;
    }
}

}  // namespace
}  // namespace zenola
