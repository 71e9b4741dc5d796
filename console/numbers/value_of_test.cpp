#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/numbers/numbers.h"

namespace zenola {
namespace {

struct Read {
    std::string text;
    Extended value;
};

void expect_values(std::initializer_list<Read> cases) {
    for (const auto& c : cases) {
        const Extended value = value_of(c.text);
        EXPECT_EQ(value, c.value) << "[" << c.text << "] gave " << static_cast<double>(value);
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << "[" << c.text << "]";
    }
}

TEST(ValueOf, DecimalNumbers) {
    expect_values({
        {"", 0},
        {"7", 7},
        {"  -3.5", -3.5L},
        {"+.5", 0.5L},
        {"\t\n 5", 5},        // blanks, tabs and line feeds are skipped
        {"\r5", 0},           // a carriage return is not
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"+-1", 0},
        {"- 5", 0},
        {"-0", -0.0L},
        {"0.25", 0.25L},
        {"-.125", -0.125L},
        {"0.1", 1.0L / 10},   // the digits as a whole number, then scaled by ten
        {"123.456", 123456.0L / 1000},
    });
}

TEST(ValueOf, ReadingStopsAtTheFirstCharacterThatDoesNotFit) {
    expect_values({
        {"12 INCHES", 12},
        {"1 2", 1},
        {"1.5.3", 1.5L},
        {"ABC", 0},
        {"12,5", 12},
        {"1e2.5", 100},
        {std::string("5\0" "7", 3), 5},
        {"\xff" "5", 0},
        {"5\xff", 5},
    });
}

TEST(ValueOf, EighteenDigitsAtMost) {
    expect_values({
        {"123456789012345678", 123456789012345678.0L},
        {"1234567890123456789", 0},
        {"000000000000000001", 1},
        {"0000000000000000001", 0},          // leading zeros count
        {"1.00000000000000000", 1},          // so do trailing ones: 18 digits
        {"1.000000000000000000", 0},         // 19 digits
        {".000000000000000001", 1.0L / 1e18L},
        {std::string(300, '9'), 0},
    });
}

TEST(ValueOf, Exponents) {
    expect_values({
        {"1E2", 100},
        {"1e-2", 1.0L / 100},
        {"1D2", 100},
        {"1d+2", 100},
        {"2.5E3", 2500},
        {"12E", 0},            // an exponent letter needs a digit after it
        {"1E+", 0},
        {"1E-", 0},
        {"1EX", 0},
        {"1E 2", 0},
        {"1E0000000000000000002", 100},
        {"1E324", 0},          // final power beyond 306
        {"1E325", 0},          // running exponent beyond 324
        {"1E99999999999999999999", 0},
        {"1.5E-306", 0},       // 15 x 10^-307: the final power counts the fraction digits
        {"100E-308", 0},
        {"123E-2", 123.0L / 100},
        {"-1E39", -1e39L},     // beyond a single: an error only when it is stored
    });
}

TEST(ValueOf, BasedWholeNumbers) {
    expect_values({
        {"&H1F", 31},
        {"&h1f", 31},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H7FFF", 32767},
        {"&HFFFFX", -1},
        {"&H10000", 0},        // more than 16 bits is no 16-bit value
        {"&H10001", 0},
        {"&O200017", 0},
        {"&O17", 15},
        {"&o17", 15},
        {"&Q17", 15},
        {"&17", 15},           // digits straight after "&" are octal
        {"&8", 0},
        {"&177777", -1},
        {"&B101", 5},
        {"&b1111111111111111", -1},
        {"&B2", 0},
        {"&", 0},
        {"&H", 0},
        {"&X1", 0},
        {"  &H10", 16},
        {"-&H1", 0},           // a sign does not go with "&"
        {"&H-1", 0},
        {"&H1.5", 1},
    });
}

// Powers beyond 10^64 are built from pieces, each rounded in extended precision: the
// value is within a few units of its last place of the nearest extended value.
TEST(ValueOf, FarPowersOfTenStayWithinExtendedPrecision) {
    const Read cases[] = {
        {"1E306", 1e306L}, {"1E-306", 1e-306L}, {"0.1E307", 1e306L}, {"-123456789012345678E288", -1.23456789012345678e305L},
        {"1E100", 1e100L}, {"1E-100", 1e-100L},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(value_of(c.text) / c.value, 1.0L, 1e-18L) << "[" << c.text << "]";
    }
}

TEST(NumberAtStart, TheNumberAndTheBytesItTakes) {
    const struct {
        std::string text;
        Extended value;
        std::size_t length;  // 0: no number of the accepted shape
    } cases[] = {
        {"40", 40, 2},
        {"  -33.5", -33.5L, 7},     // the blanks before it count
        {"33S", 33, 2},             // a letter after it is not part of it
        {"33 S", 33, 2},
        {"1E2", 100, 3},
        {"1e-2W", 1.0L / 100, 4},
        {"1D2", 100, 3},
        {"151E", 0, 0},             // an exponent without a digit: no number at all
        {"12E+", 0, 0},
        {"1E400", 0, 0},            // beyond the range of a power of ten
        {"1E39", 1e39L, 4},
        {"1234567890123456789", 0, 0},  // 19 digits
        {"-0", -0.0L, 2},
        {"5.", 5, 2},
        {".", 0, 0},
        {"-", 0, 0},
        {"", 0, 0},
        {"S33", 0, 0},
        {"&H1F", 31, 4},
        {" &HFFFFN", -1, 7},
        {"&", 0, 0},                // no digit after the "&"
        {"&H", 0, 0},
        {"&H10000", 0, 0},          // more than 16 bits
    };
    for (const auto& c : cases) {
        const NumberAtStart read = number_at_start(c.text);
        EXPECT_EQ(read.length, c.length) << "[" << c.text << "]";
        EXPECT_EQ(read.value, c.value) << "[" << c.text << "]";
        EXPECT_EQ(std::signbit(read.value), std::signbit(c.value)) << "[" << c.text << "]";
        // value_of reads the same number.
        EXPECT_EQ(value_of(c.text), read.value) << "[" << c.text << "]";
    }
}

}  // namespace
}  // namespace zenola
