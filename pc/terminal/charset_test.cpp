/*
 * Checks the character set functions from parsing names, through conversion in both directions, to
 * the choice made from the environment. The conversions run through the real iconv and the last
 * test through the real setlocale, so the results rest on the sets and locales of the machine.
 * Environment changes the locale entries for one case at a time and restores them before the next.
 */
#include "pc/terminal/charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zenola::pc {
namespace {

TEST(Charset, NamesOfLocalesTellTheirCharacterSet) {
    const struct {
        const char* name;
        const char* codeset;
    } cases[] = {
        {"de_DE.ISO-8859-1", "ISO-8859-1"}, {"de_DE.ISO-8859-15@euro", "ISO-8859-15"}, {"en_US.UTF-8", "UTF-8"},
        {"C.utf8", "utf8"}, {"C", ""}, {"POSIX", ""}, {"en_US", ""}, {"sr_RS@latin", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(codeset_in_locale_name(c.name), c.codeset) << c.name;
    for (const char* name : {"UTF-8", "utf8", "UTF8", "utf-8"}) EXPECT_TRUE(is_utf8(name)) << name;
    for (const char* name : {"ISO-8859-1", "ANSI_X3.4-1968", "UTF-16", ""}) EXPECT_FALSE(is_utf8(name)) << name;
}

// In the last row 0xE4 announces three bytes but "b" does not continue it, so it alone becomes "?"
// and the "b" is kept; the cut-off 0xE2 0x80 gives one "?" for each byte. The literal is split
// before "b", which would otherwise be read as another hex digit of the escape.
TEST(Charset, OutsideTextIsShownInTheCharacterSetWithQuestionMarksForTheRest) {
    const struct {
        const char* why;
        const char* codeset;
        std::string utf8;
        std::string shown;
    } cases[] = {
        {"German quotation marks are not in ISO-8859-1; the umlaut is", "ISO-8859-1",
         "Ziel \u201eclosed\u201c akzeptiert keine Druckauftr\u00e4ge.", "Ziel ?closed? akzeptiert keine Druckauftr\xe4ge."},
        {"ASCII has no umlaut", "ANSI_X3.4-1968", "Auftr\u00e4ge", "Auftr?ge"},
        {"the euro sign is in ISO-8859-15", "ISO-8859-15", "5 \u20ac", "5 \xa4"},
        {"UTF-8 is left as it is", "UTF-8", "Ziel \u201eclosed\u201c", "Ziel \u201eclosed\u201c"},
        {"controls, C1 ones too, are never sent", "UTF-8", "a\x1b[2Jb\u0085c\x7f", "a?[2Jb?c?"},
        {"bytes that are no UTF-8", "ISO-8859-1", "a\xe4" "b\xe2\x80", "a?b??"},
    };
    for (const auto& c : cases) EXPECT_EQ(in_charset(c.utf8, c.codeset), c.shown) << c.why;
}

TEST(Charset, BytesAreReadThroughIconvAndControlsAreNoCharacters) {
    const CharsetBytes latin1 = charset_bytes("ISO-8859-1");
    EXPECT_EQ(latin1['A'], "A");
    EXPECT_EQ(latin1[0xE9], "é");
    EXPECT_EQ(latin1[0xB0], "°");
    EXPECT_EQ(latin1[0x85], "") << "C1 control";
    EXPECT_EQ(latin1['\n'], "") << "C0 control";
    EXPECT_EQ(latin1[0x7F], "");

    const CharsetBytes ascii = charset_bytes("ANSI_X3.4-1968");
    EXPECT_EQ(ascii['~'], "~");
    EXPECT_EQ(ascii[0xE9], "") << "no such byte in ASCII";

    // An entry is judged by the character it converts to, not by the byte's own number, so a byte
    // in the C1 range may well be filled. Keeping such bytes from the terminal is left to
    // charset_glyphs.
    EXPECT_EQ(charset_bytes("KOI8-R")[0x80], "─") << "KOI8-R calls this byte a line";
    EXPECT_EQ(charset_bytes("EUC-JP")[0xA4], "") << "only the first byte of a character";
    // Even the ASCII letters are empty when iconv_open fails.
    EXPECT_EQ(charset_bytes("NO-SUCH-CHARSET")['A'], "");
}

// Sets the locale entries of the environment for one test and puts them back after it.
class Environment {
public:
    // A null argument removes the entry, while "" sets it to an empty value; the cases need both.
    Environment(const char* all, const char* ctype, const char* lang) {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            // Copied, since the pointer from getenv may not outlast the setenv calls below.
            saved_.push_back(value == nullptr ? std::nullopt : std::optional<std::string>(value));
        }
        set("LC_ALL", all);
        set("LC_CTYPE", ctype);
        set("LANG", lang);
    }
    ~Environment() {
        // saved_ was filled in the order of names, so one index serves both. An entry that was
        // unset is unset again, not left empty.
        for (std::size_t i = 0; i < saved_.size(); ++i) set(names[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }

private:
    static void set(const char* name, const char* value) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
    static constexpr const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// No locale is called "xx_YY", so setlocale refuses those rows: the one with a set in its name is
// answered by codeset_in_locale_name, the other by the ASCII fallback. The other ASCII rows get
// the same name from the C library.
TEST(Charset, TheLocaleOfTheEnvironmentDecides) {
    const struct {
        const char *all, *ctype, *lang;
        const char* codeset;
    } cases[] = {
        {"C.UTF-8", nullptr, nullptr, "UTF-8"},
        {"C", nullptr, "C.UTF-8", "ANSI_X3.4-1968"},            // LC_ALL over LANG
        {nullptr, "C", "C.UTF-8", "ANSI_X3.4-1968"},            // LC_CTYPE over LANG
        {"", "", "C.UTF-8", "UTF-8"},                          // empty entries count as unset
        {nullptr, nullptr, nullptr, "ANSI_X3.4-1968"},         // no locale at all: C
        {"xx_YY.ISO-8859-2", nullptr, nullptr, "ISO-8859-2"},  // not installed: its name tells
        {"xx_YY", nullptr, nullptr, "ANSI_X3.4-1968"},         // not installed, no set named
    };
    for (const auto& c : cases) {
        // Lives to the end of the loop body, so the entries are in place while locale_charset
        // reads them.
        Environment environment(c.all, c.ctype, c.lang);
        const Charset charset = locale_charset();
        EXPECT_EQ(charset.codeset, c.codeset) << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
        EXPECT_EQ(charset.utf8, is_utf8(c.codeset));
        EXPECT_EQ(charset.bytes['A'], charset.utf8 ? "" : "A") << "bytes read only for another set";
        EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C") << "the process's own locale is left alone";
    }
}

}  // namespace
}  // namespace zenola::pc
