/*
 * Finds the character set the environment's locale uses and converts between it and UTF-8 through
 * iconv. locale_charset asks the C library first, then the locale's name, then settles for ASCII,
 * and has the byte table built when the set is not UTF-8. in_charset works the other way and turns
 * UTF-8 text into the set's bytes one character at a time. Both directions refuse controls through
 * the same printable_character test.
 */
#include "pc/terminal/charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>

namespace zenola::pc {
namespace {

// The locale the environment names for character handling, as setlocale reads it.
std::string locale_name() {
    // The first entry that is set and not empty wins: LC_ALL="" with LANG="de_DE" gives "de_DE".
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "C";
}

// Asks the C library, leaving the process's own character handling in the "C" locale it
// started in: nothing else of the suite changes with the user's locale.
std::string installed_codeset() {
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied, because a later setlocale call may overwrite the string this one returned.
    const std::string before = current == nullptr ? "C" : current;
    std::string codeset;
    // nl_langinfo answers for the locale in force, so it has to be asked before the old one is put
    // back. For a locale that is not installed setlocale returns null and the result stays empty,
    // which sends locale_charset on to the locale's name.
    if (std::setlocale(LC_CTYPE, "") != nullptr) codeset = nl_langinfo(CODESET);
    std::setlocale(LC_CTYPE, before.c_str());
    return codeset;
}

// A character of the set that a terminal shows: one character, none of the C0 or C1
// controls.
bool printable_character(const char* utf8, std::size_t size) {
    const auto lead = static_cast<unsigned char>(utf8[0]);
    // The first byte states the length: 0xC3 gives 2, 0xE2 gives 3. Text of several characters,
    // such as a letter and a combining mark, is longer than that and is refused.
    const std::size_t expected = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (size != expected) return false;
    if (size == 1) return lead >= 0x20 && lead != 0x7F;
    // C1 controls are 0xC2 0x80 to 0xC2 0x9F in UTF-8; 0xC2 0xA0, the no-break space, passes.
    return !(lead == 0xC2 && static_cast<unsigned char>(utf8[1]) < 0xA0);
}

}  // namespace

std::string codeset_in_locale_name(std::string_view name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return "";
    const std::string_view rest = name.substr(dot + 1);
    return std::string(rest.substr(0, rest.find('@')));
}

bool is_utf8(std::string_view codeset) {
    std::string letters;
    for (char c : codeset) {
        if (c != '-' && c != '_') letters += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return letters == "utf8";
}

CharsetBytes charset_bytes(const std::string& codeset) {
    CharsetBytes bytes;
    const iconv_t convert = iconv_open("UTF-8", codeset.c_str());
    if (convert == reinterpret_cast<iconv_t>(-1)) return bytes;
    for (int byte = 0; byte < 256; ++byte) {
        iconv(convert, nullptr, nullptr, nullptr, nullptr);  // from the initial shift state
        char in = static_cast<char>(byte);
        char out[8];
        char* in_at = &in;
        char* out_at = out;
        std::size_t in_left = 1;
        std::size_t out_left = sizeof out;
        // Fails for a byte the set leaves undefined and for one that only begins a longer
        // sequence; the entry then stays "".
        if (iconv(convert, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) continue;
        const auto size = static_cast<std::size_t>(out_at - out);
        if (size > 0 && printable_character(out, size)) bytes[byte].assign(out, size);
    }
    iconv_close(convert);
    return bytes;
}

Charset locale_charset() {
    Charset charset;
    charset.codeset = installed_codeset();
    if (charset.codeset.empty()) charset.codeset = codeset_in_locale_name(locale_name());
    if (charset.codeset.empty()) charset.codeset = "ANSI_X3.4-1968";
    charset.utf8 = is_utf8(charset.codeset);
    if (!charset.utf8) charset.bytes = charset_bytes(charset.codeset);
    return charset;
}

std::string in_locale_charset(std::string_view utf8) {
    // Worked out at the first call and kept: a later change of the environment has no effect here.
    static const Charset charset = locale_charset();
    return in_charset(utf8, charset.codeset);
}

std::string in_charset(std::string_view utf8, const std::string& codeset) {
    const bool to_utf8 = is_utf8(codeset);
    iconv_t convert = reinterpret_cast<iconv_t>(-1);
    // If iconv does not know the set, ASCII still goes through below and each other character
    // becomes "?".
    if (!to_utf8) convert = iconv_open(codeset.c_str(), "UTF-8");
    std::string shown;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        const std::size_t size = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        bool whole = size > 0 && at + size <= utf8.size();
        for (std::size_t k = 1; whole && k < size; ++k) whole = (static_cast<unsigned char>(utf8[at + k]) & 0xC0) == 0x80;
        if (!whole || !printable_character(utf8.data() + at, size)) {
            shown += '?';
            // A well-formed control is passed over whole and gives one "?". Anything malformed
            // gives up a single byte, so that a good character right after it is still found.
            at += whole ? size : 1;
            continue;
        }
        const std::string_view character = utf8.substr(at, size);
        at += size;
        if (to_utf8 || size == 1) {
            shown += character;
            continue;
        }
        char in[4];
        character.copy(in, size);
        char out[8];
        char* in_at = in;
        char* out_at = out;
        std::size_t in_left = size;
        std::size_t out_left = sizeof out;
        const bool converted = convert != reinterpret_cast<iconv_t>(-1) &&
                               iconv(convert, &in_at, &in_left, &out_at, &out_left) != static_cast<std::size_t>(-1);
        if (converted && out_at > out) {
            shown.append(out, static_cast<std::size_t>(out_at - out));
        } else {
            shown += '?';
        }
        if (convert != reinterpret_cast<iconv_t>(-1)) iconv(convert, nullptr, nullptr, nullptr, nullptr);
    }
    if (convert != reinterpret_cast<iconv_t>(-1)) iconv_close(convert);
    return shown;
}

}  // namespace zenola::pc
