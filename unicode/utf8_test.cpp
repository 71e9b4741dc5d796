/*
 * Tests the UTF-8 decoder from three sides. Tables of named byte strings, each with the kind, code
 * and length expected, run through one parameterised test. A sweep then encodes every code point
 * with an encoder written here, which shares no code with the decoder, and reads the bytes back
 * whole and cut short. Last, whole texts go through is_valid_utf8.
 */
#include "unicode/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace zenola::unicode {
namespace {

using Kind = Utf8Character::Kind;

// One row of the tables. `code` is 0 unless the kind is `character`. The bytes are views of
// literals with the sv suffix, which keeps the length, so "\0"sv is one byte and not an empty
// text.
struct DecodeCase {
    const char* name;
    std::string_view bytes;
    Kind kind;
    char32_t code;
    std::size_t length;
};

// A failing case is named in gtest's report by its name, not by its bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeUtf8 : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeUtf8, GivesTheCharacterOrHowManyBytesToPassOver) {
    const DecodeCase& c = GetParam();
    const Utf8Character got = decode_utf8(c.bytes);
    EXPECT_EQ(got.kind, c.kind);
    // Compared as integers, so that a failure prints numbers.
    EXPECT_EQ(static_cast<std::uint32_t>(got.code), static_cast<std::uint32_t>(c.code));
    EXPECT_EQ(got.length, c.length);
}

using namespace std::string_view_literals;

// Mostly the edges of each length and of the surrogate gap. Two rows hold more than one character,
// and the rest must be left alone: C3 A9 C3 A9 gives (03 << 6) | 29 = E9 with length 2.
INSTANTIATE_TEST_SUITE_P(
    Characters, DecodeUtf8,
    testing::Values(DecodeCase{"Ascii", "A!"sv, Kind::character, U'A', 1},
                    DecodeCase{"Nul", "\0"sv, Kind::character, 0, 1},
                    DecodeCase{"Delete", "\x7F"sv, Kind::character, 0x7F, 1},
                    DecodeCase{"TwoBytesLowest", "\xC2\x80"sv, Kind::character, 0x80, 2},
                    DecodeCase{"TwoBytesHighest", "\xDF\xBF"sv, Kind::character, 0x7FF, 2},
                    DecodeCase{"ThreeBytesLowest", "\xE0\xA0\x80"sv, Kind::character, 0x800, 3},
                    DecodeCase{"EuroSign", "\xE2\x82\xAC"sv, Kind::character, 0x20AC, 3},
                    DecodeCase{"JustBelowTheSurrogates", "\xED\x9F\xBF"sv, Kind::character, 0xD7FF, 3},
                    DecodeCase{"JustAboveTheSurrogates", "\xEE\x80\x80"sv, Kind::character, 0xE000, 3},
                    DecodeCase{"FourBytesLowest", "\xF0\x90\x80\x80"sv, Kind::character, 0x10000, 4},
                    DecodeCase{"Highest", "\xF4\x8F\xBF\xBF"sv, Kind::character, 0x10FFFF, 4},
                    DecodeCase{"OnlyTheFirstCharacter", "\xC3\xA9\xC3\xA9"sv, Kind::character, 0xE9, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The length shows where decoding stopped. A second byte outside its lead's range leaves 1, as in
// E0 9F; in F0 9F 98 C3 the fourth byte fails, so 3 are passed over and C3 is read afresh. The
// literals are split before "A" because a hex escape would take that letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Refused, DecodeUtf8,
    testing::Values(DecodeCase{"OverlongNulC0", "\xC0\x80"sv, Kind::invalid, 0, 1},
                    DecodeCase{"OverlongC1", "\xC1\xBF"sv, Kind::invalid, 0, 1},
                    DecodeCase{"OverlongThreeBytes", "\xE0\x9F\xBF"sv, Kind::invalid, 0, 1},
                    DecodeCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF"sv, Kind::invalid, 0, 1},
                    DecodeCase{"FirstSurrogate", "\xED\xA0\x80"sv, Kind::invalid, 0, 1},
                    DecodeCase{"LastSurrogate", "\xED\xBF\xBF"sv, Kind::invalid, 0, 1},
                    DecodeCase{"BeyondTheCodeSpace", "\xF4\x90\x80\x80"sv, Kind::invalid, 0, 1},
                    DecodeCase{"LeadF5", "\xF5\x80\x80\x80"sv, Kind::invalid, 0, 1},
                    DecodeCase{"ByteFF", "\xFF"sv, Kind::invalid, 0, 1},
                    DecodeCase{"ContinuationWithoutLead", "\x80"sv, Kind::invalid, 0, 1},
                    DecodeCase{"TwoOfThreeThenAscii", "\xE2\x82" "A"sv, Kind::invalid, 0, 2},
                    DecodeCase{"LeadThenAscii", "\xC3" "A"sv, Kind::invalid, 0, 1},
                    DecodeCase{"ThreeOfFourThenLead", "\xF0\x9F\x98\xC3\xA9"sv, Kind::invalid, 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Each text is a sound start that merely ends too soon, so the length is all of it. F4 alone
// counts, as 80 to 8F may still follow.
INSTANTIATE_TEST_SUITE_P(
    CutOffByTheEnd, DecodeUtf8,
    testing::Values(DecodeCase{"LeadOfTwo", "\xC3"sv, Kind::incomplete, 0, 1},
                    DecodeCase{"TwoOfThree", "\xE2\x82"sv, Kind::incomplete, 0, 2},
                    DecodeCase{"ThreeOfFour", "\xF0\x9F\x98"sv, Kind::incomplete, 0, 3},
                    DecodeCase{"LeadOfFour", "\xF4"sv, Kind::incomplete, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The shortest form of a code point, written out from the definition.
std::string encoded(char32_t code) {
    std::string out;
    const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (code < 0x80) {
        put(code);
    } else if (code < 0x800) {
        put(0xC0 | (code >> 6));
        put(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // The lead takes the top four bits and each later byte six: U+20AC gives E2, 82, AC.
        // Surrogates are encoded here too, D800 as ED A0 80, so that the sweep can see them
        // refused.
        put(0xE0 | (code >> 12));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    } else {
        put(0xF0 | (code >> 18));
        put(0x80 | ((code >> 12) & 0x3F));
        put(0x80 | ((code >> 6) & 0x3F));
        put(0x80 | (code & 0x3F));
    }
    return out;
}

// ASSERT rather than EXPECT, so the sweep stops at the first bad code point instead of reporting
// up to a million.
TEST(DecodeUtf8Everywhere, EveryCodePointButTheSurrogatesComesBackInItsShortestForm) {
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        const std::string bytes = encoded(code);
        const Utf8Character got = decode_utf8(bytes);
        if (code >= 0xD800 && code <= 0xDFFF) {
            ASSERT_EQ(got.kind, Kind::invalid) << std::hex << static_cast<std::uint32_t>(code);
            continue;
        }
        ASSERT_EQ(got.kind, Kind::character) << std::hex << static_cast<std::uint32_t>(code);
        ASSERT_EQ(static_cast<std::uint32_t>(got.code), static_cast<std::uint32_t>(code));
        ASSERT_EQ(got.length, bytes.size());
        // Every proper start of it is waited on, not refused.
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            // Cuts begin at 1 because decode_utf8 must not be given an empty text; a one-byte
            // character therefore has none to try.
            ASSERT_EQ(decode_utf8(std::string_view(bytes).substr(0, cut)).kind, Kind::incomplete) << std::hex << static_cast<std::uint32_t>(code);
        }
    }
}

TEST(IsValidUtf8, AcceptsWholeTextsOfWellFormedCharactersOnly) {
    // No character is left to fail, so the loop never runs and the answer is true.
    EXPECT_TRUE(is_valid_utf8(""));
    EXPECT_TRUE(is_valid_utf8("INTELSAT 901"));
    // Mixes characters of one, two, three and four bytes, so each step must move on by the right
    // length.
    EXPECT_TRUE(is_valid_utf8("T\xC3\xBCrksat 4A \xE2\x82\xAC \xF0\x9F\x9B\xB0"));
    EXPECT_FALSE(is_valid_utf8("Astra \xC0\x80"));    // overlong
    EXPECT_FALSE(is_valid_utf8("Astra \xED\xA0\x80"));  // surrogate
    // decode_utf8 calls this incomplete rather than invalid; a whole text accepts neither.
    EXPECT_FALSE(is_valid_utf8("Astra \xE2\x82"));     // cut off at the end
    EXPECT_FALSE(is_valid_utf8("\x80" "Astra"));        // stray continuation first
}

}  // namespace
}  // namespace zenola::unicode
