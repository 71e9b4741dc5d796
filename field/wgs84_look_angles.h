// Where a dish at a site points to see a geostationary satellite: elevation, true azimuth
// and LNB skew, from the vector between the two in the site's own east-north-up frame. Free
// of I/O.
#pragma once

#include <array>

namespace zenola::field {

// WGS84: the geodetic normal is up and the orbit's radius is the geostationary one.
// Sphere: the satellite tool's earth, a sphere of 6378 km in an orbit 0.151256 of whose
// radius it is (6378 km / 42167 km), up along the radius.
enum class EarthModel { wgs84, sphere };

struct Site {
    double latitude = 0;   // degrees north (geodetic on WGS84)
    double longitude = 0;  // degrees east
    double height = 0;     // metres above the ellipsoid (or the sphere)
};

struct LookAngles {
    double elevation = 0;  // degrees above the horizon plane; negative below it
    double azimuth = 0;    // degrees clockwise from true north, in [0, 360)
    // Degrees, in (-90, 90]: in the plane square to the look direction, from the site's
    // vertical to the satellite's vertical polarisation (parallel to the earth's axis);
    // positive is clockwise for a person behind the dish looking toward the satellite.
    double skew = 0;
    bool visible() const { return elevation > 0; }
};

// The radius of the geostationary orbit, metres: a circular orbit of one sidereal day.
double geostationary_radius();

class LookAngleCalculator {
public:
    LookAngleCalculator(const Site& site, EarthModel earth);
    // `satellite_longitude` in degrees east.
    LookAngles toward(double satellite_longitude) const;
    const Site& site() const { return place_; }

private:
    Site place_;
    double orbit_radius_;
    std::array<double, 3> site_;  // earth-centred, metres
    std::array<double, 9> frame_; // east, north, up to earth-centred (row-major)
};

// The skew an LNB is turned to for a satellite whose polarisation plane is turned `offset`
// degrees from the earth's axis (positive in the skew's own sense): the geometric skew plus
// the offset, folded into (-90, 90] as a plane is a line.
double skew_with_offset(double geometric_skew, double offset);

// An azimuth less an east declination, in [0, 360): the bearing a compass shows.
double magnetic_azimuth(double true_azimuth, double east_declination);

}  // namespace zenola::field
