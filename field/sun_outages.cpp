#include "field/sun_outages.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zenola::field {
namespace {

constexpr double seconds_per_day = 86400;
// The sun's hour angle turns a full circle in a solar day.
constexpr double hour_angle_rate = 360 / seconds_per_day;  // degrees per second
// The sun's apparent radius at its nearest (0.983 au), degrees, rounded up.
constexpr double largest_sun_radius = 0.272;
// Days looked at in steps of this many: the sun's declination at each step's ends bounds
// it between them, within `declination_slack` (its bend over the step at a solstice, 0.06
// degrees, the site's parallax, 0.0025, and room to spare).
constexpr std::int64_t declination_step = 8;
constexpr double declination_slack = 0.1;
constexpr double found_within = 1e-3;  // seconds

constexpr double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// An angle brought into [-180, 180).
double half_turn(double angle) { return angle - 360 * std::floor((angle + 180) / 360); }

// The angle about the earth's axis of a direction in the earth's axes, degrees.
double about_axis(const Vector3& direction) { return degrees(std::atan2(direction[1], direction[0])); }

// The sun's declination as a direction in the earth's axes has it, degrees.
double declination_of(const Vector3& direction) {
    return degrees(std::atan2(direction[2], std::hypot(direction[0], direction[1])));
}

class OutageSearch {
public:
    OutageSearch(SunDirection& sun, const Vector3& satellite, double beamwidth)
        : sun_(sun), satellite_(satellite), half_beamwidth_(beamwidth / 2),
          satellite_hour_angle_(about_axis(satellite)) {}

    double angle(UtcSeconds t) { return angle_between(sun_.at(t).direction, satellite_); }

    // The instant near `guess` (within half a day) when the sun's hour angle is the
    // satellite's: the sun then passes closest to it that day.
    UtcSeconds meeting(UtcSeconds guess) {
        UtcSeconds t = guess;
        for (int step = 0; step < 8; ++step) {
            // The sun's angle about the axis falls as the earth turns east.
            const double ahead = half_turn(about_axis(sun_.at(t).direction) - satellite_hour_angle_);
            t += ahead / hour_angle_rate;
            if (std::fabs(ahead) < 1e-7) break;
        }
        return t;
    }

    // The first meeting at or after `instant`.
    UtcSeconds next_meeting(UtcSeconds instant) {
        const double ahead = about_axis(sun_.at(instant).direction) - satellite_hour_angle_;
        return meeting(instant + (ahead - 360 * std::floor(ahead / 360)) / hour_angle_rate);
    }

    // The least angle in [low, high], by golden sections: the angle has one minimum there.
    UtcSeconds least(UtcSeconds low, UtcSeconds high) {
        const double ratio = (std::sqrt(5.0) - 1) / 2;
        UtcSeconds a = high - ratio * (high - low), b = low + ratio * (high - low);
        double fa = angle(a), fb = angle(b);
        while (high - low > found_within) {
            if (fa < fb) {
                high = b, b = a, fb = fa;
                a = high - ratio * (high - low);
                fa = angle(a);
            } else {
                low = a, a = b, fa = fb;
                b = low + ratio * (high - low);
                fb = angle(b);
            }
        }
        return (low + high) / 2;
    }

    // Where the angle crosses `limit` between `inside` (at most the limit) and `outside`.
    UtcSeconds crossing(UtcSeconds inside, UtcSeconds outside, double limit) {
        while (std::fabs(outside - inside) > found_within) {
            const UtcSeconds middle = (inside + outside) / 2;
            (angle(middle) <= limit ? inside : outside) = middle;
        }
        return (inside + outside) / 2;
    }

    // From the peak, steps out in `direction` (+1 or -1) doubling the stride until the angle
    // is past the limit, then finds the crossing.
    UtcSeconds edge(UtcSeconds peak, double direction, double limit) {
        UtcSeconds inside = peak;
        for (double stride = 60; stride <= seconds_per_day / 2; stride *= 2) {
            const UtcSeconds outside = peak + direction * stride;
            if (angle(outside) > limit) return crossing(inside, outside, limit);
            inside = outside;
        }
        return inside;  // within the limit for half a day either side: not a dish's beam
    }

    // The outage of the day whose meeting is `meeting`, if there is one.
    bool outage_at(UtcSeconds meeting, SunOutage& outage) {
        // Within an hour of the meeting the sun's declination moves by 0.02 degrees at most,
        // so the day's least angle is no more than that below the angle at the meeting.
        if (angle(meeting) > half_beamwidth_ + largest_sun_radius + declination_slack) return false;
        outage.peak = least(meeting - 3600, meeting + 3600);
        const SunSighting at_peak = sun_.at(outage.peak);
        outage.least_angle = angle_between(at_peak.direction, satellite_);
        outage.limit = half_beamwidth_ + at_peak.radius();
        if (outage.least_angle > outage.limit) return false;
        outage.start = edge(outage.peak, -1, outage.limit);
        outage.end = edge(outage.peak, +1, outage.limit);
        return true;
    }

    double satellite_declination() const { return declination_of(satellite_); }
    double widest_limit() const { return half_beamwidth_ + largest_sun_radius; }

private:
    SunDirection& sun_;
    Vector3 satellite_;
    double half_beamwidth_;
    double satellite_hour_angle_;
};

}  // namespace

double half_power_beamwidth(double dish_metres, double frequency_gigahertz) {
    constexpr double speed_of_light = 299792458;  // metres per second
    const double wavelength = speed_of_light / (frequency_gigahertz * 1e9);
    return 70 * wavelength / dish_metres;
}

double angle_between(const Vector3& a, const Vector3& b) {
    const Vector3 cross{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    return degrees(std::atan2(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]),
                              a[0] * b[0] + a[1] * b[1] + a[2] * b[2]));
}

void find_sun_outages(SunDirection& sun, const Vector3& satellite, double beamwidth, UtcSeconds from, UtcSeconds to,
                      const std::function<void(const SunOutage&)>& take) {
    OutageSearch search(sun, satellite, beamwidth);
    const double declination = search.satellite_declination();
    const double reach = search.widest_limit() + declination_slack;
    // A peak falls within seconds of its day's meeting: a day either side is looked at.
    const auto first_day = static_cast<std::int64_t>(std::floor(from / seconds_per_day)) - 1;
    const auto last_day = static_cast<std::int64_t>(std::ceil(to / seconds_per_day)) + 1;
    UtcSeconds last_meeting = -1e18;
    for (std::int64_t day = first_day; day < last_day; day += declination_step) {
        const std::int64_t step_end = std::min(day + declination_step, last_day);
        // The angle between two directions is at least the difference of their declinations.
        const double a = sun.geocentric_declination(day), b = sun.geocentric_declination(step_end);
        if (std::max(a, b) + reach < declination || std::min(a, b) - reach > declination) continue;
        const UtcSeconds step_start_time = static_cast<double>(day) * seconds_per_day;
        const UtcSeconds step_end_time = static_cast<double>(step_end) * seconds_per_day;
        for (UtcSeconds meeting = search.next_meeting(step_start_time); meeting < step_end_time;
             meeting = search.meeting(meeting + seconds_per_day)) {
            if (meeting - last_meeting < seconds_per_day / 2) continue;  // seen at the step before
            last_meeting = meeting;
            SunOutage outage;
            if (search.outage_at(meeting, outage) && outage.peak >= from && outage.peak < to) take(outage);
        }
    }
}

}  // namespace zenola::field
