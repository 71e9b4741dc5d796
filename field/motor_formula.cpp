#include "field/motor_formula.h"

#include <cmath>
#include <numbers>

namespace zenola::field {
namespace {

constexpr double earth_radius = 6378;   // km, the sphere's
constexpr double orbit_radius = 42164;  // km, the geostationary orbit's

constexpr double degrees(double radians) { return radians * 180 / std::numbers::pi; }
constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

double motor_formula_turn(double site_latitude, double site_longitude, double satellite_longitude) {
    // The site and the satellite seen along the earth's axis: the satellite's direction from
    // the site, about an axis parallel to the earth's, measured from the site's meridian.
    const double apart = radians(satellite_longitude - site_longitude);
    return degrees(std::atan2(std::sin(apart), std::cos(apart) - earth_radius / orbit_radius * std::cos(radians(site_latitude))));
}

}  // namespace zenola::field
