// The look angles from an earth-station site to one geostationary satellite: elevation,
// true azimuth and magnetic azimuth, and the 7-character texts the report prints.
// Free of I/O: reads and writes only the calculator's variables.
#pragma once

#include <string>

#include "console/numbers/numbers.h"
#include "satellite/geostationary_orbit.h"
#include "satellite/look_angle_variables.h"

namespace zenola::satellite {

// Reads site_latitude and site_longitude (radians), degrees_per_radian,
// magnetic_declination and satellite_longitude; writes the intermediate values, the three
// angles and their texts. Every step is stored as a single; within a step the arithmetic
// and trigonometry run in extended precision. Both azimuths run clockwise from north in
// [0, 360), the magnetic one being the true azimuth less the declination (east positive);
// the elevation is negative exactly when the satellite is below the site's horizon.
void compute_look_angles(LookAngleVariables& v);

// The first 7 characters of the number's free-format text: the value cut, not rounded,
// after the sign place and six more characters. Below 0.1 in size the free format would
// switch to its exponent form, whose first characters read like a much larger angle, so
// such an angle is written as a plain decimal with no zero before the point instead
// (0.05 gives " .05000", -0.0000306 gives "-.00003").
std::string angle_text(Single angle);

}  // namespace zenola::satellite
