/*
 * Runs short scripts through parse_key_script and checks the keys or the fault that comes back.
 * Tests of good scripts unwrap the key list through keys_of, while the test of faulty ones looks
 * at the variant itself for the offset.
 */
#include "pc/scripted/key_script.h"

#include <gtest/gtest.h>

namespace zenola::pc {
namespace {

std::vector<ScriptedKey> keys_of(std::string_view script) {
    auto parsed = parse_key_script(script);
    // Not fatal, since a function that returns a value cannot use ASSERT; it names the script
    // before std::get throws on an error result.
    EXPECT_TRUE(std::holds_alternative<std::vector<ScriptedKey>>(parsed)) << script;
    return std::get<std::vector<ScriptedKey>>(parsed);
}

TEST(KeyScript, EveryByteIsOneKeyAndALineFeedIsEnter) {
    const auto keys = keys_of("7a\n\r ");
    ASSERT_EQ(keys.size(), 5u);
    EXPECT_EQ(keys[0].event.character, '7');
    EXPECT_EQ(keys[0].label, "\"7\"");
    // Index 2 is the line feed: byte 10 in the script arrives as 13 with scan 28, the same pair as
    // {Enter}.
    EXPECT_EQ(keys[2].event.character, 13);
    EXPECT_EQ(keys[2].event.scan, 28);
    EXPECT_EQ(keys[3].event.character, 13);
    EXPECT_EQ(keys[4].label, "\" \"");
}

TEST(KeyScript, NamedKeys) {
    struct Case {
        const char* script;
        std::uint8_t character, scan;
    } cases[] = {{"{Enter}", 13, 28}, {"{Esc}", 27, 1},   {"{Backspace}", 8, 14}, {"{Tab}", 9, 15},
                 {"{Up}", 0, 72},     {"{Down}", 0, 80},  {"{Left}", 0, 75},      {"{Right}", 0, 77},
                 {"{Home}", 0, 71},   {"{End}", 0, 79},   {"{PgUp}", 0, 73},      {"{PgDn}", 0, 81},
                 {"{Ins}", 0, 82},    {"{Del}", 0, 83},   {"{F1}", 0, 59},        {"{F10}", 0, 68},
                 {"{#200}", 200, 0},  {"{#0}", 0, 0},     {"{{}", '{', 0},        {"}", '}', 0}};
    for (const auto& c : cases) {
        const auto keys = keys_of(c.script);
        // Fatal, because keys[0] below must exist.
        ASSERT_EQ(keys.size(), 1u) << c.script;
        EXPECT_EQ(keys[0].event.character, c.character) << c.script;
        EXPECT_EQ(keys[0].event.scan, c.scan) << c.script;
        EXPECT_FALSE(keys[0].is_break) << c.script;
    }
}

TEST(KeyScript, BreakIsNotAKey) {
    const auto keys = keys_of("x{Break}y");
    // The break keeps its place in the list, so nine bytes give three entries in script order.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys[1].is_break);
    EXPECT_EQ(keys[1].label, "{Break}");
}

TEST(KeyScript, MistakesAreReportedWithTheirPlace) {
    // Offsets point at the opening brace, not at the bad character within: "ab{F11}" gives 2.
    // Names are case-sensitive, and a code must fit a byte, so 256 is refused.
    struct Case {
        const char* script;
        std::size_t offset;
    } cases[] = {{"ab{F11}", 2}, {"{", 0}, {"x{#256}", 1}, {"{#}", 0}, {"{#12a}", 0}, {"{enter}", 0},
                 {"{Up", 0},    {"{ThisNameIsFarTooLong}", 0}};
    for (const auto& c : cases) {
        auto parsed = parse_key_script(c.script);
        ASSERT_TRUE(std::holds_alternative<KeyScriptError>(parsed)) << c.script;
        EXPECT_EQ(std::get<KeyScriptError>(parsed).offset, c.offset) << c.script;
    }
}

}  // namespace
}  // namespace zenola::pc
