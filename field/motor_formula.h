// The angle a dish motor's receiver works out for a satellite: the formula DiSEqC 1.2 motors
// with USALS are commonly driven by, the satellite's hour angle seen from the site on a
// spherical earth. Beside the exact turn it shows how far a receiver's own calculation is
// off. Free of I/O.
#pragma once

#include <string_view>

namespace zenola::field {

// The formula and where it comes from, in words, for the reports' headers.
inline constexpr std::string_view motor_formula_name =
    "the satellite's hour angle on a spherical earth, atan(sin D / (cos D - r cos L)) with D the "
    "satellite's longitude less the site's, L the site's latitude and r = 6378 km / 42164 km: "
    "the formula receivers commonly use to drive a DiSEqC 1.2 (USALS) motor";

// Degrees the motor turns from the site's meridian, positive toward the east; latitude and
// longitudes in degrees (north and east positive).
double motor_formula_turn(double site_latitude, double site_longitude, double satellite_longitude);

}  // namespace zenola::field
