#include "field/position.h"

#include <GeographicLib/DMS.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <span>

#include "field/untrusted_text.h"

namespace zenola::field {
namespace {

using GeographicLib::DMS;

std::string quoted(std::string_view text) { return shown_text(text); }

// The longest angle a person writes (33d52'07.7"S is 12 bytes); more is no angle.
constexpr std::size_t longest_angle = 64;

// The characters of an angle that GeographicLib's DMS reads as a person means them: digits,
// the point, the signs, colons, the hemisphere letters, the degree, minute and second marks
// and visible blanks. Everything else is refused before it could be misread: it never sees
// a NUL (which would end the text early), a control character, a hidden sign (U+2064) or
// blank (U+200B, U+2063), or bytes that are not UTF-8.
constexpr std::array<std::string_view, 30> marks{
    "\u00b0", "\u00ba", "\u2070", "\u02da", "\u2218",                                  // degrees
    "\u2032", "\u2035", "\u00b4", "\u2018", "\u2019", "\u201b", "\u02b9", "\u02ca", "\u02cb",  // minutes
    "\u2033", "\u2036", "\u02dd", "\u201c", "\u201d", "\u201f", "\u02ba",                // seconds
    "\u2010", "\u2011", "\u2013", "\u2014", "\u2212", "\u2796", "\u2795",                // minus, plus
    "\u00a0", "\u2009"};                                                                // blanks
constexpr std::array<std::string_view, 3> more_blanks{"\u2007", "\u200a", "\u202f"};

bool plain_angle_character(char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ' ' || c == '+' || c == '-' || c == ':' || c == '\'' ||
           c == '"' || c == '`' || c == '*' || std::string_view("dDnNsSeEwW").find(c) != std::string_view::npos;
}

// The length of the character at `at`, and whether an angle may hold it.
struct AngleCharacter {
    std::size_t length = 1;
    bool allowed = false;
};

AngleCharacter angle_character(std::string_view text, std::size_t at) {
    if (plain_angle_character(text[at])) return {1, true};
    for (const auto& known : {std::span<const std::string_view>(marks), std::span<const std::string_view>(more_blanks)}) {
        for (auto mark : known) {
            if (text.substr(at).starts_with(mark)) return {mark.size(), true};
        }
    }
    std::size_t length = 1;  // the whole of a UTF-8 character, to quote it
    while (length < 4 && at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xc0) == 0x80) {
        ++length;
    }
    return {length, false};
}

bool is_sign_at(std::string_view text, std::size_t at) {
    if (text[at] == '-' || text[at] == '+') return true;
    // The other signs are all three bytes from E2: only a text with such a byte here is
    // compared with them (this runs for every character of every catalogue row).
    if (static_cast<unsigned char>(text[at]) != 0xe2) return false;
    static constexpr std::array<std::string_view, 7> signs{"\u2010", "\u2011", "\u2013", "\u2014",
                                                           "\u2212", "\u2796", "\u2795"};
    const std::string_view rest = text.substr(at);
    for (const auto sign : signs) {
        if (rest.starts_with(sign)) return true;
    }
    return false;
}

// Whether the text holds a degree, minute or second mark (the marks before the signs).
bool has_part_mark(std::string_view text) {
    if (text.find_first_of("dD'\"`*") != std::string_view::npos) return true;
    constexpr std::size_t part_marks = 21;
    return std::any_of(marks.begin(), marks.begin() + part_marks,
                       [&](std::string_view mark) { return text.find(mark) != std::string_view::npos; });
}

// Why the text is no angle before DMS reads it, or empty.
std::string angle_text_fault(std::string_view text) {
    if (text.size() > longest_angle) return "it is longer than any angle";
    for (std::size_t at = 0; at < text.size();) {
        const AngleCharacter character = angle_character(text, at);
        if (!character.allowed) return shown_text(text.substr(at, character.length)) + " has no place in it";
        at += character.length;
    }
    // Degrees, minutes and seconds are three numbers at most, parted by two colons at most;
    // DMS does not stand more (0:0:0:0:7:0 and 0\u201c0:7:0 crash it).
    std::size_t numbers = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool in_number = (text[at] >= '0' && text[at] <= '9') || text[at] == '.';
        const bool before = at > 0 && ((text[at - 1] >= '0' && text[at - 1] <= '9') || text[at - 1] == '.');
        if (in_number && !before) ++numbers;
    }
    if (numbers > 3 || std::count(text.begin(), text.end(), ':') > 2) {
        return "it has more parts than degrees, minutes and seconds";
    }
    // Colons and marks are two ways of parting degrees, minutes and seconds, and a person
    // writing one angle uses one of them; DMS crashes on some texts that mix them (0\u201c0:7:').
    if (text.find(':') != std::string_view::npos && has_part_mark(text)) {
        return "it parts degrees, minutes and seconds both with colons and with marks";
    }
    // DMS adds up the pieces of "10-5" or "7.0E+1"; a person writing one angle means none.
    std::size_t first = text.find_first_not_of(' ');
    if (first != std::string_view::npos && std::string_view("nNsSeEwW").find(text[first]) != std::string_view::npos) ++first;
    for (std::size_t at = first == std::string_view::npos ? text.size() : first; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) continue;
        if (is_sign_at(text, at) && at != first) return "a sign stands inside it";
    }
    return {};
}

// DMS takes a sign and a hemisphere letter together ("-33S" is 33 north); a person who
// writes both means one of them by mistake, so such a text is refused.
bool has_sign(std::string_view text) {
    static constexpr std::array<std::string_view, 8> signs{
        "-", "+", "\u2212", "\u2010", "\u2011", "\u2012", "\u2013", "\u2014"};
    for (auto sign : signs) {
        if (text.find(sign) != std::string_view::npos) return true;
    }
    return false;
}

enum class Letters { north_south, east_west };

// The plain forms most catalogues and scripts use, read without DMS's general decoding:
// decimal degrees with an optional sign, or with a hemisphere letter before or after them
// (19.2E, W97, -33.8688). Anything else (blanks, minutes and seconds, exponents) is left
// to DMS. Gives the same double DMS gives for these texts, one correctly rounded decimal.
bool read_plain_angle(std::string_view text, double& value, DMS::flag& hemisphere) {
    if (text.empty()) return false;
    char letter = 0;
    if (const char last = text.back(); std::isalpha(static_cast<unsigned char>(last))) {
        letter = last;
        text.remove_suffix(1);
    } else if (const char first = text.front(); std::isalpha(static_cast<unsigned char>(first))) {
        letter = first;
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!letter && !text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Digits with at most one point, a digit on at least one side of it.
    std::size_t digits = 0, points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.') ++points;
        else return false;
    }
    if (digits == 0 || points > 1) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    hemisphere = DMS::NONE;
    switch (std::toupper(static_cast<unsigned char>(letter))) {
        case 0: break;
        case 'N': hemisphere = DMS::LATITUDE; break;
        case 'S': hemisphere = DMS::LATITUDE; negative = true; break;
        case 'E': hemisphere = DMS::LONGITUDE; break;
        case 'W': hemisphere = DMS::LONGITUDE; negative = true; break;
        default: return false;
    }
    if (negative) value = -value;
    return true;
}

Reading read_angle(std::string_view text, Letters allowed, double limit, std::string_view forms) {
    Reading reading;
    DMS::flag hemisphere = DMS::NONE;
    // A plain form (one number, a sign or a letter, never both) is all the checks below
    // allow, so only the other forms are checked before DMS reads them.
    const bool plain = text.size() <= longest_angle && read_plain_angle(text, reading.value, hemisphere);
    if (!plain) {
        if (const std::string fault = angle_text_fault(text); !fault.empty()) {
            reading.error = quoted(text) + " is not " + std::string(forms) + ": " + fault;
            return reading;
        }
        try {
            reading.value = DMS::Decode(std::string(text), hemisphere);
        } catch (const std::exception&) {
            // Its own words name its parsing, not the person's text: the forms say what is read.
            reading.error = quoted(text) + " is not " + std::string(forms);
            return reading;
        }
    }
    if (!std::isfinite(reading.value)) {
        reading.error = quoted(text) + " is not " + std::string(forms);
    } else if (hemisphere == DMS::LONGITUDE && allowed == Letters::north_south) {
        reading.error = quoted(text) + " has an E/W letter; a latitude is north (N) or south (S)";
    } else if (hemisphere == DMS::LATITUDE && allowed == Letters::east_west) {
        reading.error = quoted(text) + " has an N/S letter; it is east (E) or west (W)";
    } else if (!plain && hemisphere != DMS::NONE && has_sign(text)) {
        reading.error = quoted(text) + " has both a sign and a hemisphere letter; give one of them";
    } else if (std::fabs(reading.value) > limit) {
        reading.error = quoted(text) + " is beyond " + std::to_string(static_cast<int>(limit)) + " degrees";
    }
    return reading;
}

}  // namespace

Reading read_latitude(std::string_view text) {
    return read_angle(text, Letters::north_south, 90,
                      "a latitude (-33.8688, 33.8688S, S33.8688, 33d52'07.7\"S or 33:52:07.7S)");
}

Reading read_longitude(std::string_view text) {
    return read_angle(text, Letters::east_west, 180,
                      "a longitude (151.2093, 151.2093E, W97, 97d30'W or 97:30:00W)");
}

Reading read_declination(std::string_view text) {
    return read_angle(text, Letters::east_west, 180, "an angle in degrees (-4.5, 4.5W or 4d30'W)");
}

Reading read_number(std::string_view text, std::string_view unit) {
    Reading reading;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    const bool plus = begin != end && *begin == '+';  // from_chars takes no plus sign
    if (plus) ++begin;
    const auto [stop, error] = std::from_chars(begin, end, reading.value);
    if (begin == end || (plus && *begin == '-') || error != std::errc() || stop != end ||
        !std::isfinite(reading.value)) {
        reading.error = quoted(text) + " is not a number of " + std::string(unit);
    }
    return reading;
}

}  // namespace zenola::field
