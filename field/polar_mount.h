// A polar mount at a site: the dish turns about one axis that lies in the site's meridian
// plane and rises toward the nearer pole, and it is tilted down from the plane square to
// that axis by the declination offset, so that as it turns it sweeps a cone that follows the
// geostationary arc. Where the dish must turn for a satellite, how far it then misses it,
// and the true mount (the axis parallel to the earth's), on the WGS84 earth of the look
// angles. Free of I/O.
#pragma once

#include <array>

#include "field/wgs84_look_angles.h"

namespace zenola::field {

// Sites nearer the equator than this (degrees) have no useful polar mount: its axis lies
// almost along the horizon and the arc stands overhead.
inline constexpr double least_mount_latitude = 0.5;
// Nor sites nearer a pole than 90 less this: the arc hardly rises above the horizon.
inline constexpr double greatest_mount_latitude = 80;

// The pole the mount's axis rises toward: the nearer one.
enum class Pole { north, south };

struct PolarMount {
    double axis_elevation = 0;      // degrees above the horizon, toward the nearer pole
    double declination_offset = 0;  // degrees the dish is tilted down from the plane square to the axis
};

// A mount's best setting for one satellite.
struct MountPointing {
    // Degrees the mount turns about its axis from the arc's highest point, positive toward
    // the east.
    double turn = 0;
    // Degrees: the least angle, over every turn, between where the dish points and the
    // satellite.
    double error = 0;
};

// The look directions from one site to the geostationary arc, and polar mounts there.
class PolarMountSite {
public:
    // `site.latitude` must not be 0: on the equator there is no nearer pole.
    explicit PolarMountSite(const Site& site);

    Pole pole() const { return pole_; }
    // The orbital longitude of the arc's highest point: the point on the site's meridian.
    double meridian_longitude() const { return site_.longitude; }

    // The axis parallel to the earth's (its elevation the geodetic latitude's size), the dish
    // pointed exactly at the arc's highest point.
    PolarMount true_mount() const;

    double elevation(double satellite_longitude) const;

    // The satellite's angle from the plane square to an axis of this elevation, positive
    // toward the pole the axis rises to. A dish with offset d misses it by |declination + d|:
    // the angle between the satellite's direction and the cone the dish sweeps.
    double declination(double axis_elevation, double satellite_longitude) const;

    MountPointing pointing(const PolarMount& mount, double satellite_longitude) const;

private:
    // The unit vector from the site to the satellite in the site's east, north, up.
    std::array<double, 3> direction(double satellite_longitude) const;

    Site site_;
    Pole pole_;
    LookAngleCalculator look_;
};

}  // namespace zenola::field
