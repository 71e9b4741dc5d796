#include "field/sun_alignments.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zenola::field {
namespace {

constexpr double sample_step = 120;      // seconds
constexpr double found_within = 1e-3;    // seconds

// An angle brought into [-180, 180).
double half_turn(double angle) { return angle - 360 * std::floor((angle + 180) / 360); }

}  // namespace

void find_sun_alignments(SunDirection& sun, double satellite_azimuth, UtcSeconds from, UtcSeconds to,
                         const std::function<void(const SunAlignment&)>& take) {
    struct Target {
        AlignmentKind kind;
        double azimuth;
    };
    const Target targets[] = {{AlignmentKind::sun, satellite_azimuth}, {AlignmentKind::shadow, satellite_azimuth + 180}};
    // How far the sun's azimuth is past a target, in [-180, 180): it changes sign where the
    // sun crosses the target, and jumps by a full turn where it crosses the opposite one.
    const auto past = [&](UtcSeconds t, double target) { return half_turn(sun.at(t).azimuth - target); };

    std::vector<SunAlignment> found;  // within one step, so a few at most
    UtcSeconds low = from;
    double low_past[2] = {past(low, targets[0].azimuth), past(low, targets[1].azimuth)};
    while (low < to) {
        const UtcSeconds high = std::min(low + sample_step, to);
        double high_past[2];
        found.clear();
        for (int which = 0; which < 2; ++which) {
            const Target& target = targets[which];
            high_past[which] = past(high, target.azimuth);
            const double a = low_past[which], b = high_past[which];
            // A change of sign across a small difference is a crossing; across a large one
            // (near +-180) it is the opposite direction passing.
            if ((a < 0) == (b < 0) || std::fabs(a - b) > 180) continue;
            UtcSeconds before = low, after = high;
            while (after - before > found_within) {
                const UtcSeconds middle = (before + after) / 2;
                ((past(middle, target.azimuth) < 0) == (a < 0) ? before : after) = middle;
            }
            const UtcSeconds time = (before + after) / 2;
            const SunSighting sighting = sun.at(time);
            if (sighting.elevation > 0 && time >= from && time < to) {
                found.push_back({time, target.kind, sighting.azimuth, sighting.elevation});
            }
        }
        std::sort(found.begin(), found.end(), [](const SunAlignment& a, const SunAlignment& b) { return a.time < b.time; });
        for (const SunAlignment& alignment : found) take(alignment);
        low = high;
        low_past[0] = high_past[0];
        low_past[1] = high_past[1];
    }
}

}  // namespace zenola::field
