/*
 * Checks the decoder mostly through tables of byte strings with the keys and the number of used
 * bytes expected for each. Complete input is decoded as unsettled, so its keys may not depend on
 * the timeout; input cut off at the end is decoded both before and after it. The other tests cover
 * further character sets, a split between two reads, the limit on room, random bytes and the
 * removal of Ctrl+C. The decoder keeps nothing between calls, so a test that continues after a
 * first call passes the unused bytes again itself.
 */
#include "pc/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zenola::pc {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// DecodedKey. Without it a failed comparison would not show keys in this form.
void PrintTo(const DecodedKey& k, std::ostream* out) {
    if (k.is_break) {
        *out << "break";
    } else {
        *out << "(" << int(k.key.character) << "," << int(k.key.scan) << ")";
    }
}

namespace {

// The span points into the string and owns nothing. A temporary argument is still fine inside a
// decode_keys call, because it lives until the whole expression ends and the result has its own
// vector.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

DecodedKey key(std::uint8_t character, std::uint8_t scan = 0) { return {{character, scan}, false}; }
// An extended key: code 0 marks it, and the scan code tells which one, such as 72 for the Up
// arrow.
DecodedKey ext(std::uint8_t scan) { return {{0, scan}, false}; }
// Equality compares the key fields too, so a decoded break matches only if its character and scan
// are both 0.
const DecodedKey ctrl_break{{}, true};

struct Case {
    const char* what;
    // A std::string built from a literal ends at the first zero byte, so the Ctrl+Space case gives
    // its length. Some literals are split in two because a hex escape takes in every hex digit
    // after it: "\x03b" would be one escape, not Ctrl+C and then b.
    std::string bytes;
    std::vector<DecodedKey> keys;
};

// Complete input, as terminals send it in one write: every byte is used.
const Case complete_cases[] = {
    {"printable ASCII, scan code 0 as in key scripts", "a7 ~", {key('a'), key('7'), key(' '), key('~')}},
    {"Enter from CR and from LF", "\r\n", {key(13, 28), key(13, 28)}},
    {"Backspace from BS and from DEL", "\x08\x7f", {key(8, 14), key(8, 14)}},
    {"Tab", "\t", {key(9, 15)}},
    {"other control bytes stay their codes", "\x01\x07\x1a\x1f", {key(1), key(7), key(26), key(31)}},
    {"Ctrl+Space is the PC's code 0, scan 3", std::string("\0", 1), {ext(3)}},
    {"Ctrl+C is a break, not a key", "a\x03" "b", {key('a'), ctrl_break, key('b')}},
    {"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {ext(72), ext(80), ext(77), ext(75)}},
    {"SS3 arrows (application cursor mode)", "\x1bOA\x1bOB\x1bOC\x1bOD", {ext(72), ext(80), ext(77), ext(75)}},
    {"Home and End: CSI, SS3, VT220 and rxvt forms", "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
     {ext(71), ext(79), ext(71), ext(79), ext(71), ext(79), ext(71), ext(79)}},
    {"Ins Del PgUp PgDn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {ext(82), ext(83), ext(73), ext(81)}},
    {"F1-F4 as SS3 (xterm)", "\x1bOP\x1bOQ\x1bOR\x1bOS", {ext(59), ext(60), ext(61), ext(62)}},
    {"F1-F5 as VT220/rxvt numbers", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"F6-F10 skip the number 16", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~", {ext(64), ext(65), ext(66), ext(67), ext(68)}},
    {"Linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E", {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    {"Shift changes nothing, Ctrl has PC codes", "\x1b[1;2A\x1b[1;5D\x1b[1;5C\x1b[5;5~\x1b[1;5H",
     {ext(72), ext(115), ext(116), ext(132), ext(119)}},
    {"F-keys with Shift, Ctrl and Alt have PC codes", "\x1b[1;2P\x1b[15;5~\x1b[1;3Q\x1b[21;2~\x1bO2P\x1bO5S",
     {ext(84), ext(98), ext(105), ext(93), ext(84), ext(97)}},
    {"rxvt Shift and Ctrl forms", "\x1b[a\x1b[3$\x1b[6^\x1bOd", {ext(72), ext(83), ext(118), ext(115)}},
    {"Shift+Tab", "\x1b[Z", {ext(15)}},
    {"keypad Enter", "\x1bOM", {key(13, 28)}},
    {"unknown sequences are dropped whole", "\x1b[31m\x1b[200~x\x1b[201~\x1b[1;3A\x1b[?1;2c\x1bOx\x1b[[Z",
     {key('x')}},
    {"Ctrl with no PC code of its own is dropped", "\x1b[1;5A", {}},
    {"modifiers that mean nothing drop the key", "\x1b[1;0A\x1bO0P\x1bO123P\x1b[1;9~", {}},
    {"Esc then a key that starts no sequence", "\x1bx\x1b\x1b[A", {key(27, 1), key('x'), key(27, 1), ext(72)}},
    {"a control byte breaks a sequence off", "\x1b[1\x03" "A", {ctrl_break, key('A')}},
    {"UTF-8 with a PC glyph gives that code", "\xc3\xa9\xe2\x95\x94\xe2\x98\xba\xe2\x8c\x82",
     {key(130), key(201), key(1), key(127)}},
    {"UTF-8 without a PC glyph is dropped", "\xe2\x82\xac" "a\xf0\x9f\x98\x80", {key('a')}},
    {"stray and malformed UTF-8 bytes are dropped", "\x80" "a\xc0\xaf" "b\xc3" "c\xe0\x80\x80",
     {key('a'), key('b'), key('c')}},
    {"surrogates and code points beyond U+10FFFF are dropped", "\xed\xa0\x80" "d\xf4\x90\x80\x80" "e\xed\xbf\xbf",
     {key('d'), key('e')}},
    {"a character cut short never swallows the one after it", "\xe2\x95" "\xc3\xa9\xf0\x9f" "\xe2\x95\x94",
     {key(130), key(201)}},
};

TEST(KeyDecoder, CompleteInput) {
    for (const Case& c : complete_cases) {
        // Unsettled input makes the decoder find the end of each sequence from the bytes alone.
        // The room of 1000 is far more than any case needs.
        const Decoding d = decode_keys(bytes_of(c.bytes), false, 1000);
        EXPECT_EQ(d.keys, c.keys) << c.what;
        // This matters most for the dropped sequences: giving no key is not enough, their bytes
        // must be used up as well, or they would stay in front of later keys.
        EXPECT_EQ(d.consumed, c.bytes.size()) << c.what;
    }
}

// A key typed in a locale with another character set gives the same PC code as the same
// key typed in UTF-8; bytes the set has no PC glyph for, and its controls, are dropped.
TEST(KeyDecoder, OtherCharacterSetsGiveTheSameCodesAsUtf8) {
    // Both sets are declared before the table because its rows hold references to them.
    Charset latin1{"ISO-8859-1", false, charset_bytes("ISO-8859-1")};
    Charset ascii{"ANSI_X3.4-1968", false, charset_bytes("ANSI_X3.4-1968")};
    const struct {
        const char* what;
        const Charset& charset;
        std::string bytes;
        std::vector<DecodedKey> keys;
    } cases[] = {
        {"letters with marks", latin1, "\xe9\xc4\xf1", {key(130), key(142), key(164)}},
        {"signs", latin1, "\xb0\xa3\xbd", {key(248), key(156), key(171)}},
        {"no PC glyph (the section sign has one, the copyright sign none)", latin1, "\xa7\xa9", {key(21)}},
        {"C1 bytes are no keys", latin1, "\x85\x9b" "A", {key('A')}},
        {"escape sequences and ASCII as in UTF-8", latin1, "a\x1b[A\x03", {key('a'), ext(72), ctrl_break}},
        {"from 0x80 up ASCII has nothing", ascii, "\xe9\xc3\xa9z", {key('z')}},
    };
    for (const auto& c : cases) {
        // The set must be passed here, since the default argument reads UTF-8. In ISO-8859-1 the
        // single byte 0xe9 is a whole character and gives code 130.
        const Decoding d = decode_keys(bytes_of(c.bytes), false, 1000, key_charset(c.charset));
        EXPECT_EQ(d.keys, c.keys) << c.what;
        EXPECT_EQ(d.consumed, c.bytes.size()) << c.what;
    }
    // The three letters of the first case again, now two bytes each, must come out as the same
    // codes 130, 142 and 164.
    const Decoding utf8 = decode_keys(bytes_of("\xc3\xa9\xc3\x84\xc3\xb1"), false, 1000, key_charset(Charset{}));
    EXPECT_EQ(utf8.keys, (std::vector<DecodedKey>{key(130), key(142), key(164)})) << "the same keys in UTF-8";
}

// Input that ends inside a sequence: kept for more bytes, then the timeout decides.
struct Unfinished {
    const char* what;
    std::string bytes;
    std::vector<DecodedKey> before_timeout;
    // Counts only what is finished: for "ab" and a lone Esc it is 2, and the Esc stays for the
    // next call.
    std::size_t consumed_before;
    // Everything the whole input gives, not just what the timeout adds. No count goes with it,
    // because settled input must be used to its last byte.
    std::vector<DecodedKey> after_timeout;
};

const Unfinished unfinished_cases[] = {
    {"a lone Esc waits, then is the Esc key", "\x1b", {}, 0, {key(27, 1)}},
    {"keys before a lone Esc come out at once", "ab\x1b", {key('a'), key('b')}, 2, {key('a'), key('b'), key(27, 1)}},
    {"half a CSI waits, then is dropped", "\x1b[1;", {}, 0, {}},
    {"half an SS3 waits, then is dropped", "\x1bO", {}, 0, {}},
    {"half a Linux console F-key waits", "\x1b[[", {}, 0, {}},
    {"half a UTF-8 character waits, then is dropped", "a\xe2\x95", {key('a')}, 1, {key('a')}},
};

TEST(KeyDecoder, UnfinishedInputWaitsForTheEscapeTimeout) {
    for (const Unfinished& c : unfinished_cases) {
        const Decoding early = decode_keys(bytes_of(c.bytes), false, 1000);
        EXPECT_EQ(early.keys, c.before_timeout) << c.what;
        EXPECT_EQ(early.consumed, c.consumed_before) << c.what;
        // Starts again from the first byte, so the keys that already came out early appear here a
        // second time.
        const Decoding late = decode_keys(bytes_of(c.bytes), true, 1000);
        EXPECT_EQ(late.keys, c.after_timeout) << c.what;
        EXPECT_EQ(late.consumed, c.bytes.size()) << c.what;
    }
}

// A sequence split over two reads gives one key, whichever byte the split falls after.
TEST(KeyDecoder, SequenceSplitAcrossReads) {
    // Five bytes of F10 and three of a box-drawing character, so the splits run from 1 to 7 and
    // fall inside both as well as between them.
    const std::string whole = "\x1b[21~\xe2\x95\x94";
    for (std::size_t split = 1; split < whole.size(); ++split) {
        const Decoding first = decode_keys(bytes_of(whole.substr(0, split)), false, 1000);
        // The second read starts at the bytes used, not at the split. Split after byte 3, the
        // first call uses nothing and the second sees all eight; split after byte 6, the second
        // starts at byte 5.
        const std::string rest = whole.substr(first.consumed);
        const Decoding second = decode_keys(bytes_of(rest), false, 1000);
        std::vector<DecodedKey> all = first.keys;
        all.insert(all.end(), second.keys.begin(), second.keys.end());
        EXPECT_EQ(all, (std::vector<DecodedKey>{ext(68), key(201)})) << "split after byte " << split;
        EXPECT_EQ(first.consumed + second.consumed, whole.size()) << "split after byte " << split;
    }
}

TEST(KeyDecoder, StopsBeforeTheKeyThatFindsNoRoom) {
    const std::string text = "ab\x03\x1b[Ac";
    // The letters a and b take up the room of 2. The break needs none, so decoding goes past it
    // and stops in front of the arrow, with 3 bytes used.
    const Decoding d = decode_keys(bytes_of(text), false, 2);
    EXPECT_EQ(d.keys, (std::vector<DecodedKey>{key('a'), key('b'), ctrl_break}));
    EXPECT_EQ(d.consumed, 3u);  // the Up arrow and "c" wait for room, whole
    // With no room even the first letter stops decoding, so the Ctrl+C behind it is not reached.
    // That is the situation remove_breaks serves.
    const Decoding none = decode_keys(bytes_of(text), false, 0);
    EXPECT_TRUE(none.keys.empty());
    EXPECT_EQ(none.consumed, 0u);
}

// Any bytes at all: once settled everything is used, and never more keys than room.
TEST(KeyDecoder, AnyBytesAreUsedUpOnceSettled) {
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(3);
    for (int run = 0; run < 2000; ++run) {
        std::string bytes;
        const int length = static_cast<int>(random() % 40);
        for (int i = 0; i < length; ++i) {
            const auto pick = random() % 4;
            // About a quarter of the bytes are Esc and a quarter run from '0' to '?', the digits
            // and signs of sequence parameters. Evenly spread bytes would seldom get far into a
            // sequence.
            bytes += pick == 0 ? '\x1b' : pick == 1 ? static_cast<char>('0' + random() % 16) : static_cast<char>(random());
        }
        const Decoding all = decode_keys(bytes_of(bytes), true, 1000);
        ASSERT_EQ(all.consumed, bytes.size());
        // Room from 0 to 4 is often less than up to 39 bytes need, so the limit is really met.
        const std::size_t room = random() % 5;
        const Decoding some = decode_keys(bytes_of(bytes), true, room);
        std::size_t keys = 0;
        for (const DecodedKey& k : some.keys) keys += k.is_break ? 0 : 1;
        ASSERT_LE(keys, room);
        const Decoding early = decode_keys(bytes_of(bytes), false, 1000);
        // Only the bound can be checked here, since an unfinished end may rightly stay unused.
        ASSERT_LE(early.consumed, bytes.size());
    }
}

TEST(KeyDecoder, RemoveBreaksTakesEveryCtrlCOut) {
    std::uint8_t waiting[] = {'a', 3, 27, '[', 3, 'A', 3};
    bool found = false;
    const std::size_t left = remove_breaks(waiting, sizeof waiting, found);
    EXPECT_TRUE(found);
    // The break inside the arrow sequence is gone and the bytes around it have closed up, so the
    // sequence is whole again. Only the first `left` bytes of the array count.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(waiting), left), "a\x1b[A");
    std::uint8_t none[] = {'x', 'y'};
    found = false;
    EXPECT_EQ(remove_breaks(none, 2, found), 2u);
    EXPECT_FALSE(found);
}

}  // namespace
}  // namespace zenola::pc
