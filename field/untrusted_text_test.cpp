/*
 * Checks that outside text is refused for the right reason and quoted harmlessly. The first test
 * runs text_fault over a table, and since its messages end in an excerpt, it pins the escapes as
 * well. The second calls the quoting functions directly for the cut, the escapes and the context
 * before a fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "field/untrusted_text.h"

namespace zenola::field {
namespace {

using namespace std::string_literals;

TEST(TextFault, NamesTheFirstCharacterThatIsNotPlainText) {
    struct Case {
        std::string text;
        Tabs tabs;
        const char* fault;
    };
    // An empty fault means the text is accepted. Positions count bytes from 1. The s suffix keeps
    // what follows the NUL in the string, and literals are split before "E" or "A" because a hex
    // escape would otherwise take in that letter as another digit.
    const Case cases[] = {
        {"ASTRA 19.2E", Tabs::refused, ""},
        {"T\xC3\x9CRKSAT \xE2\x80\x93 42\xC2\xB0" "E", Tabs::refused, ""},  // Ü, an en dash, a degree sign
        {"\xF0\x9F\x9B\xB0 SAT", Tabs::refused, ""},                      // four bytes: U+1F6F0
        {"A\tB", Tabs::allowed, ""},
        {"A\tB", Tabs::refused, "a control character (U+0009) at byte 2: \"A\\x09B\""},
        {"AB\0C"s, Tabs::allowed, "a NUL byte at byte 3: \"AB\\x00C\""},
        {"\x1b[31m", Tabs::allowed, "a control character (U+001B) at byte 1: \"\\x1b[31m\""},
        {"A\xC2\x85", Tabs::allowed, "a control character (U+0085) at byte 2: \"A\\x85\""},
        {"\xE2\x80\x8F" "A", Tabs::allowed, "a bidirectional control character (U+200F) at byte 1: \"\\u200fA\""},
        {"A\xE2\x81\xA9", Tabs::allowed, "a bidirectional control character (U+2069) at byte 2: \"A\\u2069\""},
        {"A\xE2\x80\xA9", Tabs::allowed, "a line separator (U+2029) at byte 2: \"A\\u2029\""},
        {"A\xC1\x81", Tabs::allowed, "a byte that is not UTF-8 text at byte 2: \"A\\xc1\\x81\""},       // overlong A
        {"A\xE0\x80\x80", Tabs::allowed, "a byte that is not UTF-8 text at byte 2: \"A\\xe0\\x80\\x80\""},
        {"A\xF4\x90\x80\x80", Tabs::allowed, "a byte that is not UTF-8 text at byte 2: \"A\\xf4\\x90\\x80\\x80\""},
        {"A\xE2\x82", Tabs::allowed, "a byte that is not UTF-8 text at byte 2: \"A\\xe2\\x82\""},  // cut short
    };
    for (const auto& c : cases) EXPECT_EQ(text_fault(c.text, c.tabs), c.fault) << c.text;
}

TEST(ShownText, IsQuotedCutAndEscaped) {
    EXPECT_EQ(shown_text("19.2E"), "\"19.2E\"");
    EXPECT_EQ(shown_text(std::string(10'000'000, 'x')), "\"" + std::string(longest_excerpt, 'x') + "...\"");
    // Characters, not bytes, are counted: 40 two-byte letters stand whole.
    std::string wide;
    // 41 letters make 82 bytes; the first 80 stay and the last letter becomes "...".
    for (int i = 0; i < 41; ++i) wide += "\xC3\x9C";
    EXPECT_EQ(shown_text(wide), "\"" + wide.substr(0, 80) + "...\"");
    EXPECT_EQ(escaped_text("a\nb\xE2\x80\xAE" "c\xFF"), "a\\x0ab\\u202ec\\xff");
    // Around a fault far into a line: a little before it, marked as cut in front.
    const std::string line = std::string(100, 'a') + '\0' + "bc";
    // The excerpt starts 12 bytes back, at 88. It shows 15 characters, under the limit of 40, so
    // nothing is marked as cut behind.
    EXPECT_EQ(excerpt_at(line, 100), "\"..." + std::string(12, 'a') + "\\x00bc\"");
}

}  // namespace
}  // namespace zenola::field
