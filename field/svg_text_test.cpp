/*
 * Compares escaping and label cutting with literal results, spelling non-ASCII text as UTF-8 bytes
 * so that byte and character counts differ.
 */
#include <gtest/gtest.h>

#include <string>

#include "field/svg_text.h"

namespace zenola::field {
namespace {

TEST(SvgEscaped, WritesXmlsOwnCharactersAsEntities) {
    EXPECT_EQ(svg_escaped("Hot Bird 13B & 13C <\"E\">"), "Hot Bird 13B &amp; 13C &lt;&quot;E&quot;&gt;");
    // The literal breaks before E because the hex escape would take it as another digit; the
    // apostrophe stays unescaped.
    EXPECT_EQ(svg_escaped("T\xC3\x9CRKSAT 42\xC2\xB0" "E 'x'"), "T\xC3\x9CRKSAT 42\xC2\xB0" "E 'x'");
    // An entity already in the text is not recognised, so its ampersand is escaped again.
    EXPECT_EQ(svg_escaped("&amp;"), "&amp;amp;");
}

TEST(SvgLabel, CutsAfterTheGivenNumberOfCharactersNotBytes) {
    struct Case {
        const char* name;
        std::size_t longest;
        const char* label;
    };
    // The ellipsis comes on top of `longest`: "ASTRA 1" cut to 5 gives six characters.
    const Case cases[] = {
        {"ASTRA", 5, "ASTRA"},                                    // exactly the room
        {"ASTRA 1", 5, "ASTRA\u2026"},
        {"", 3, ""},
        {"\xC3\x9C\xC3\x9C\xC3\x9C", 3, "\xC3\x9C\xC3\x9C\xC3\x9C"},  // three 2-byte characters fit in 3
        {"\xC3\x9C\xC3\x9C\xC3\x9C" "X", 3, "\xC3\x9C\xC3\x9C\xC3\x9C\u2026"},
        {"A\xE2\x80\x93\xF0\x9F\x9B\xB0Z", 3, "A\xE2\x80\x93\xF0\x9F\x9B\xB0\u2026"},  // 3 and 4 bytes
        {"AB\xF0\x9F\x9B\xB0", 2, "AB\u2026"},                    // a 4-byte character is never split
    };
    for (const Case& c : cases) EXPECT_EQ(svg_label(c.name, c.longest), c.label) << c.name << " / " << c.longest;
}

}  // namespace
}  // namespace zenola::field
