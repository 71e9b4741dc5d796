// The sun as a dish at a site sees it: its apparent topocentric direction on the WGS84 earth
// at the site's height (precession, nutation, annual and diurnal aberration, the site's
// parallax; no refraction, as a satellite's direction has none), from ERFA, the IAU's SOFA
// routines. UT1 is taken as UTC (they differ by under a second: 0.004 degrees of the sun's
// daily path at most). Free of I/O.
//
// ERFA's apparent geocentric sun costs some 70 microseconds, so it is worked out once a day
// at 0 h UTC, on days only as they are asked for, and the hours between are a cubic through
// four such days (the sun's geocentric direction bends by 1 degree a day: the cubic stays
// within 0.000002 degrees of ERFA). The earth's rotation, the site's parallax and its
// diurnal aberration are applied at the instant itself.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

#include "field/wgs84_look_angles.h"

namespace zenola::field {

// An instant as seconds since 1970-01-01T00:00:00Z, counted as POSIX time counts them
// (86 400 to every day, a leap second not counted), fractions allowed.
using UtcSeconds = double;

using Vector3 = std::array<double, 3>;

struct SunSighting {
    double elevation = 0;   // degrees above the horizon plane, no refraction
    double azimuth = 0;     // degrees clockwise from true north, in [0, 360)
    Vector3 direction{};    // unit vector from the site, in the earth's own axes (x to
                            // longitude 0 on the equator, z to the north pole)
    double distance = 0;    // astronomical units, from the site
    // The sun's apparent radius, degrees: 959.63 arcseconds at 1 au.
    double radius() const;
};

// The first and last years the sun's rules are kept for: ERFA's leap-second table, and
// the period they are checked over.
inline constexpr int first_sun_year = 2000;
inline constexpr int last_sun_year = 2100;

class SunDirection {
public:
    explicit SunDirection(const Site& site);

    // The sun seen from the site at `instant` (within the years above).
    SunSighting at(UtcSeconds instant);

    // The sun's geocentric apparent declination, degrees, at 0 h UTC of the day `day`
    // (days since 1970-01-01), ERFA's own: a coarse guide for deciding which days need a
    // closer look. The site's parallax moves it by 0.0025 degrees at most.
    double geocentric_declination(std::int64_t day);

    // The site's vertical and its east-north-up frame in the earth's axes.
    const Vector3& up() const { return east_north_up_[2]; }
    // A direction in the earth's axes as elevation and azimuth (degrees) at the site.
    void to_horizon(const Vector3& direction, double& elevation, double& azimuth) const;
    // A direction given by its elevation and azimuth at the site, in the earth's axes.
    Vector3 from_horizon(double elevation, double azimuth) const;

private:
    // The sun's apparent geocentric position at 0 h UTC of a day, in the celestial
    // intermediate system (the equator and origin of date), astronomical units.
    const Vector3& day_position(std::int64_t day);

    Vector3 site_;                                 // earth-centred, astronomical units
    std::array<Vector3, 3> east_north_up_{};       // unit vectors in the earth's axes
    std::unordered_map<std::int64_t, Vector3> days_;  // day -> position, a bounded cache
};

}  // namespace zenola::field
