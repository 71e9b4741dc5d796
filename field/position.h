// The texts a user gives for a place and an angle: latitude and longitude in any of the
// forms of GeographicLib's DMS (decimal degrees with a sign, a hemisphere letter before or
// after, degrees-minutes-seconds with d ' " or colons), a declination, a height, a
// satellite's orbital longitude. Free of I/O.
#pragma once

#include <string>
#include <string_view>

namespace zenola::field {

// A number read from a text, or why it could not be (`error` empty when it was).
struct Reading {
    double value = 0;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Degrees north positive, within -90..90; an E or W letter is refused.
Reading read_latitude(std::string_view text);

// Degrees east positive, within -180..180; an N or S letter is refused.
Reading read_longitude(std::string_view text);

// Degrees east positive, within -180..180: a signed number or one with an E/W letter.
Reading read_declination(std::string_view text);

// A plain decimal number (metres), finite.
Reading read_number(std::string_view text, std::string_view unit);

}  // namespace zenola::field
