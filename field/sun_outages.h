// Sun outages: twice a year, around the equinoxes, the sun passes behind a geostationary
// satellite as a site sees it, and for a few minutes on a few days the dish sees the sun's
// noise instead of the signal. The common planning rule, used here: the sun interferes
// while the angle between its centre and the satellite is at most theta/2 + r, theta the
// dish's half-power beamwidth and r the sun's apparent radius that day. It is a rule for
// planning, not a prediction of the carrier-to-noise ratio. Free of I/O.
#pragma once

#include <functional>

#include "field/sun_direction.h"

namespace zenola::field {

// The dish's half-power beamwidth, degrees: 70 lambda / D, lambda = c / f.
double half_power_beamwidth(double dish_metres, double frequency_gigahertz);

struct SunOutage {
    UtcSeconds start = 0;     // the angle falls to the limit
    UtcSeconds peak = 0;      // the least angle
    UtcSeconds end = 0;       // the angle rises past the limit again
    double least_angle = 0;   // degrees between the sun's centre and the satellite at the peak
    double limit = 0;         // degrees: half the beamwidth plus the sun's radius that day
};

// The angle, degrees, between two unit vectors.
double angle_between(const Vector3& a, const Vector3& b);

// Hands on, in time order, every outage of the satellite seen along `satellite` (a unit
// vector from the site, in the earth's axes, as SunDirection::from_horizon gives it) whose
// peak falls in [from, to). Each day's least angle is bracketed where the sun's hour angle
// meets the satellite's and found to a millisecond, as are the start and end; days on which
// the sun's declination keeps it farther than the limit from the satellite are passed over
// without a closer look.
void find_sun_outages(SunDirection& sun, const Vector3& satellite, double beamwidth, UtcSeconds from, UtcSeconds to,
                      const std::function<void(const SunOutage&)>& take);

}  // namespace zenola::field
