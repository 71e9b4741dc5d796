/*
 * Checks the string operations at their edges: empty strings, embedded zero bytes, codes above
 * 127, and counts at or past the length.
 */
#include "console/control/text.h"

#include <gtest/gtest.h>

#include <string>

namespace zenola {
namespace {

TEST(Text, CompareStringsByUnsignedBytesThenLength) {
    // The strings with a zero byte are built with an explicit length, since a plain literal would
    // end at that byte.
    const struct {
        std::string a;
        std::string b;
        int order;
    } cases[] = {
        {"", "", 0},        {"A", "", 1},       {"", "A", -1},      {"AB", "B", -1},
        {"a", "B", 1},      {"1", "2", -1},     {"7", "7", 0},      {"AB", "A", 1},
        {"\x80", "\x7f", 1},  // bytes compare as 0-255, not as signed chars
        {"\xff", "A", 1},   {std::string("\0", 1), "", 1}, {std::string("A\0", 2), "A", 1},
    };
    for (const auto& c : cases) {
        const int order = compare_strings(c.a, c.b);
        // Only the sign of the result is compared, as the header promises no particular magnitude.
        EXPECT_EQ((order > 0) - (order < 0), c.order) << "[" << c.a << "] [" << c.b << "]";
    }
}

TEST(Text, LeftStringAndLength) {
    EXPECT_EQ(left_string("ABC", 0), "");
    EXPECT_EQ(left_string("ABC", 2), "AB");
    EXPECT_EQ(left_string("ABC", 3), "ABC");
    EXPECT_EQ(left_string("ABC", 5), "ABC");
    EXPECT_EQ(left_string("", 7), "");
    EXPECT_EQ(left_string(" 236.3511810302734", 7), " 236.35");  // the look-angle texts
    // The minus sign and the point count among the seven characters, and the rest is cut: rounding
    // would give -3.7375.
    EXPECT_EQ(left_string("-3.737479448318481", 7), "-3.7374");
    EXPECT_EQ(string_length(""), 0);
    EXPECT_EQ(string_length("ABC"), 3);
    EXPECT_EQ(string_length(std::string(255, 'x')), 255);
    EXPECT_EQ(string_length(std::string(32767, 'x')), 32767);
}

TEST(Text, CharStringOfEveryCode) {
    for (int code = 0; code <= 255; ++code) {
        const std::string text = char_string(static_cast<Integer16>(code));
        ASSERT_EQ(text.size(), 1U);
        // The cast back to unsigned matters from code 128 up, where a signed char would compare as
        // negative.
        EXPECT_EQ(static_cast<unsigned char>(text[0]), code);
    }
}

}  // namespace
}  // namespace zenola
