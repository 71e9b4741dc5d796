// One typed answer of the look-angle calculator's site screen, read by the calculator's
// own rule rather than taken as whatever number the line begins with: a site read wrong
// gives confident, wrong angles, so an answer the rule cannot read is refused and asked
// again. Free of I/O.
#pragma once

#include <optional>
#include <string_view>

#include "console/numbers/numbers.h"

namespace zenola::satellite {

// The questions of the site screen that take a number, with the letters each may carry.
enum class SiteQuestion {
    latitude_degrees,   // N or S; south negative; -90 to 90
    longitude_degrees,  // E or W; east negative, as the catalogue's longitudes are west; -360 to 360
    minutes,            // no letter; 0 up to, not including, 60
    seconds,            // as the minutes
    declination,        // E or W; east positive, west negative, as its prompt says; -180 to 180
};

// The answer's value as the calculator holds it, or nothing when it is refused.
// Accepted: a number of the line-input shape (sign, digits, point, exponent) with blanks
// around it and, at the degrees and the declination, one letter of the question's pair
// before or after it, with or without a blank, in either case; a letter stands for the
// sign, so the number it goes with carries none. Refused: anything else on the line (a
// letter of the other pair, a second letter, text after the number, an empty line), a
// number beyond the range of a single, and a value outside the question's range.
std::optional<Single> site_answer(std::string_view line, SiteQuestion question);

// The largest size, in degrees, of the coordinate whose degrees the question asks (90
// for the latitude, 360 for the longitude).
double coordinate_limit(SiteQuestion degrees_question);

// True when degrees, minutes and seconds together stay within the limit in size: at 90
// degrees of latitude neither minutes nor seconds can be added.
bool within_coordinate_limit(Single degrees, Single minutes, Single seconds, double limit);

}  // namespace zenola::satellite
