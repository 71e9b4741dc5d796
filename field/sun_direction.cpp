#include "field/sun_direction.h"

#include <GeographicLib/Geocentric.hpp>
#include <erfa.h>
#include <erfam.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace zenola::field {
namespace {

constexpr double seconds_per_day = 86400;
constexpr double unix_epoch_julian_date = 2440587.5;  // 1970-01-01T00:00:00Z
constexpr double metres_per_au = ERFA_DAU;
constexpr double speed_of_light = ERFA_CMPS;          // metres per second
constexpr double earth_rotation_rate = 7.292115e-5;   // radians per second, WGS84's
constexpr double sun_radius_at_1_au = 959.63;         // arcseconds
// A day's positions are few (32 bytes each); past this many the cache starts again, so a
// search over a century keeps the memory of a few months.
constexpr std::size_t cached_days = 4096;

constexpr double degrees(double radians) { return radians * 180 / std::numbers::pi; }
constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }

double dot(const Vector3& a, const Vector3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// An angle in degrees brought into [0, 360).
double full_turn(double angle) {
    double reduced = std::fmod(angle, 360.0);
    if (reduced < 0) reduced += 360;
    return reduced >= 360 ? 0 : reduced + 0.0;
}

}  // namespace

double SunSighting::radius() const { return sun_radius_at_1_au / 3600 / distance; }

SunDirection::SunDirection(const Site& site) {
    std::vector<double> rotation(9);
    double x = 0, y = 0, z = 0;
    GeographicLib::Geocentric::WGS84().Forward(site.latitude, site.longitude, site.height, x, y, z, rotation);
    site_ = {x / metres_per_au, y / metres_per_au, z / metres_per_au};
    // The rotation's columns are east, north and up in the earth's axes.
    for (int axis = 0; axis < 3; ++axis) {
        east_north_up_[axis] = {rotation[axis], rotation[3 + axis], rotation[6 + axis]};
    }
}

const Vector3& SunDirection::day_position(std::int64_t day) {
    const auto found = days_.find(day);
    if (found != days_.end()) return found->second;
    if (days_.size() >= cached_days) days_.clear();

    // UTC to TT through TAI - UTC. ERFA calls a year past its leap-second table "dubious"
    // (status 1) only because a leap second might yet be announced; it then keeps the last
    // offset, 37 s since 2017, which is what is wanted.
    double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0;
    if (eraUtctai(unix_epoch_julian_date + static_cast<double>(day), 0, &tai1, &tai2) < 0) {
        throw std::domain_error("the sun's position is not kept for that date");
    }
    eraTaitt(tai1, tai2, &tt1, &tt2);
    // The geocentric astrometry of the day (TDB is taken as TT: they differ by 2 ms at most).
    eraASTROM astrom{};
    double equation_of_origins = 0;
    eraApci13(tt1, tt2, &astrom, &equation_of_origins);
    // The sun seen from the earth's centre is opposite the earth's heliocentric direction;
    // annual aberration, then the bias, precession and nutation to the equator of date.
    double natural[3] = {-astrom.eh[0], -astrom.eh[1], -astrom.eh[2]};
    double apparent[3], intermediate[3];
    eraAb(natural, astrom.v, astrom.em, astrom.bm1, apparent);
    eraRxp(astrom.bpn, apparent, intermediate);
    const Vector3 position{intermediate[0] * astrom.em, intermediate[1] * astrom.em, intermediate[2] * astrom.em};
    return days_.emplace(day, position).first->second;
}

double SunDirection::geocentric_declination(std::int64_t day) {
    const Vector3 p = day_position(day);
    return degrees(std::atan2(p[2], std::hypot(p[0], p[1])));
}

SunSighting SunDirection::at(UtcSeconds instant) {
    const double days = instant / seconds_per_day;
    const auto day = static_cast<std::int64_t>(std::floor(days));
    const double u = days - static_cast<double>(day);
    // Lagrange's cubic through the days before, of, after and after that.
    const double weights[4] = {-u * (u - 1) * (u - 2) / 6, (u + 1) * (u - 1) * (u - 2) / 2,
                               -(u + 1) * u * (u - 2) / 2, (u + 1) * u * (u - 1) / 6};
    Vector3 celestial{0, 0, 0};
    for (int node = 0; node < 4; ++node) {
        const Vector3 p = day_position(day - 1 + node);
        for (int axis = 0; axis < 3; ++axis) celestial[axis] += weights[node] * p[axis];
    }

    // The earth's rotation angle (UT1 = UTC) turns the equator of date into the earth's own
    // axes; polar motion (a few metres at the pole) is left out.
    const double angle = eraEra00(unix_epoch_julian_date + static_cast<double>(day), u);
    const double c = std::cos(angle), s = std::sin(angle);
    const Vector3 terrestrial{c * celestial[0] + s * celestial[1], -s * celestial[0] + c * celestial[1], celestial[2]};

    // From the site rather than the earth's centre (up to 8.8 arcseconds of parallax), then
    // the aberration of the site's own motion as the earth turns.
    Vector3 toward{terrestrial[0] - site_[0], terrestrial[1] - site_[1], terrestrial[2] - site_[2]};
    SunSighting sighting;
    sighting.distance = std::sqrt(dot(toward, toward));
    for (double& part : toward) part /= sighting.distance;
    const double speed = earth_rotation_rate * metres_per_au / speed_of_light;
    const Vector3 velocity{-speed * site_[1], speed * site_[0], 0};
    const double along = dot(toward, velocity);
    Vector3 seen{toward[0] + velocity[0] - along * toward[0], toward[1] + velocity[1] - along * toward[1],
                 toward[2] + velocity[2] - along * toward[2]};
    const double length = std::sqrt(dot(seen, seen));
    for (double& part : seen) part /= length;
    sighting.direction = seen;
    to_horizon(seen, sighting.elevation, sighting.azimuth);
    return sighting;
}

void SunDirection::to_horizon(const Vector3& direction, double& elevation, double& azimuth) const {
    const double east = dot(direction, east_north_up_[0]);
    const double north = dot(direction, east_north_up_[1]);
    const double up = dot(direction, east_north_up_[2]);
    elevation = degrees(std::atan2(up, std::hypot(east, north)));
    azimuth = full_turn(degrees(std::atan2(east, north)));
}

Vector3 SunDirection::from_horizon(double elevation, double azimuth) const {
    const double e = radians(elevation), a = radians(azimuth);
    const double east = std::cos(e) * std::sin(a), north = std::cos(e) * std::cos(a), up = std::sin(e);
    Vector3 direction{};
    for (int axis = 0; axis < 3; ++axis) {
        direction[axis] = east * east_north_up_[0][axis] + north * east_north_up_[1][axis] + up * east_north_up_[2][axis];
    }
    return direction;
}

}  // namespace zenola::field
