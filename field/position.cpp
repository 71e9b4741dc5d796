#include "field/position.h"

#include <GeographicLib/DMS.hpp>

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace zenola::field {
namespace {

using GeographicLib::DMS;

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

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
    if (!read_plain_angle(text, reading.value, hemisphere)) {
        try {
            reading.value = DMS::Decode(std::string(text), hemisphere);
        } catch (const std::exception& error) {
            reading.error = quoted(text) + " is not " + std::string(forms) + " (" + error.what() + ")";
            return reading;
        }
    }
    if (!std::isfinite(reading.value)) {
        reading.error = quoted(text) + " is not " + std::string(forms);
    } else if (hemisphere == DMS::LONGITUDE && allowed == Letters::north_south) {
        reading.error = quoted(text) + " has an E/W letter; a latitude is north (N) or south (S)";
    } else if (hemisphere == DMS::LATITUDE && allowed == Letters::east_west) {
        reading.error = quoted(text) + " has an N/S letter; it is east (E) or west (W)";
    } else if (hemisphere != DMS::NONE && has_sign(text)) {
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
