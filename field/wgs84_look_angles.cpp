#include "field/wgs84_look_angles.h"

#include <GeographicLib/Geocentric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "satellite/geostationary_orbit.h"

namespace zenola::field {
namespace {

using Vector = std::array<double, 3>;

// The satellite tool's earth: its radius, and that radius over the orbit's.
constexpr double sphere_radius = 6378000;
constexpr double sphere_to_orbit_radius = satellite::earth_to_orbit_radius;

constexpr double degrees(double radians) { return radians * 180 / std::numbers::pi; }
constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vector cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// a less its part along the unit vector d.
Vector square_to(const Vector& a, const Vector& d) {
    const double along = dot(a, d);
    return {a[0] - along * d[0], a[1] - along * d[1], a[2] - along * d[2]};
}

// An angle in degrees brought into [0, 360).
double full_turn(double angle) {
    double reduced = std::fmod(angle, 360.0);
    if (reduced < 0) reduced += 360;
    return reduced >= 360 ? 0 : reduced + 0.0;  // + 0.0 turns a negative zero positive
}

// A polarisation plane is a line: an angle in degrees folded into (-90, 90].
double folded_to_half_turn(double angle) {
    if (angle > 90) return angle - 180;
    if (angle <= -90) return angle + 180;
    return angle;
}

const GeographicLib::Geocentric& earth_of(EarthModel earth) {
    static const GeographicLib::Geocentric sphere(sphere_radius, 0);
    return earth == EarthModel::wgs84 ? GeographicLib::Geocentric::WGS84() : sphere;
}

}  // namespace

double geostationary_radius() {
    constexpr double gravitational_parameter = 3.986004418e14;  // m^3/s^2, WGS84's GM
    constexpr double sidereal_day = 86164.0905;                 // seconds
    const double angular_rate = 2 * std::numbers::pi / sidereal_day;
    return std::cbrt(gravitational_parameter / (angular_rate * angular_rate));
}

LookAngleCalculator::LookAngleCalculator(const Site& site, EarthModel earth)
    : place_(site), orbit_radius_(earth == EarthModel::wgs84 ? geostationary_radius() : sphere_radius / sphere_to_orbit_radius) {
    std::vector<double> rotation(9);
    earth_of(earth).Forward(site.latitude, site.longitude, site.height, site_[0], site_[1], site_[2], rotation);
    std::copy(rotation.begin(), rotation.end(), frame_.begin());
}

LookAngles LookAngleCalculator::toward(double satellite_longitude) const {
    const double longitude = radians(satellite_longitude);
    const Vector satellite{orbit_radius_ * std::cos(longitude), orbit_radius_ * std::sin(longitude), 0};
    const Vector centred{satellite[0] - site_[0], satellite[1] - site_[1], satellite[2] - site_[2]};
    // The frame's columns are east, north and up in earth-centred axes: its transpose turns
    // an earth-centred vector into the site's own.
    const auto& m = frame_;
    const Vector local{m[0] * centred[0] + m[3] * centred[1] + m[6] * centred[2],
                       m[1] * centred[0] + m[4] * centred[1] + m[7] * centred[2],
                       m[2] * centred[0] + m[5] * centred[1] + m[8] * centred[2]};
    LookAngles angles;
    angles.elevation = degrees(std::atan2(local[2], std::hypot(local[0], local[1])));
    angles.azimuth = full_turn(degrees(std::atan2(local[0], local[1])));

    // The skew: the site's vertical and the earth's axis, each seen in the plane square to
    // the look direction; the angle from the first to the second, turning about the look
    // direction, is clockwise to someone looking along it.
    const double length = std::sqrt(dot(local, local));
    const Vector look{local[0] / length, local[1] / length, local[2] / length};
    const Vector up{0, 0, 1};
    const Vector axis{m[6], m[7], m[8]};  // the earth's axis (earth-centred z) in east, north, up
    const Vector vertical = square_to(up, look);
    const Vector polarisation = square_to(axis, look);
    angles.skew = folded_to_half_turn(
        degrees(std::atan2(dot(look, cross(vertical, polarisation)), dot(vertical, polarisation))));
    return angles;
}

double skew_with_offset(double geometric_skew, double offset) {
    return folded_to_half_turn(std::remainder(geometric_skew + offset, 180.0));
}

double magnetic_azimuth(double true_azimuth, double east_declination) {
    return full_turn(true_azimuth - east_declination);
}

}  // namespace zenola::field
