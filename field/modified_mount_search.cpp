#include "field/modified_mount_search.h"

#include <boost/math/tools/minima.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace zenola::field {
namespace {

// Brent's search stops within about this fraction of its argument (and a quarter of it
// absolutely): as close as a smooth minimum can be told apart in doubles.
constexpr int search_bits = std::numeric_limits<double>::digits / 2;

// The arc from the meridian to its end is sampled at this many steps before each extreme is
// refined; the declination along it has at most a few broad turning points.
constexpr int arc_steps = 64;

// The bisection for the arc's end stops when its bracket is this narrow (degrees).
constexpr double end_tolerance = 1e-12;

// How far the modified mount's axis is looked for from the true mount's, in degrees; a best
// modification is a fraction of a degree.
constexpr double axis_search_span = 5;

// Errors this close to the largest count as the same: a best mount's equal errors agree to
// about 1e-8 degrees (the search's tolerance on the axis), where the next largest is smaller
// by a good part of the error.
double tie_for(double largest) { return 1e-3 * largest + 1e-8; }

}  // namespace

std::optional<ServedArc> ServedArc::above(const PolarMountSite& site, double min_elevation) {
    const double meridian = site.meridian_longitude();
    if (!(site.elevation(meridian) >= min_elevation)) return std::nullopt;
    // The elevation falls steadily away from the meridian, and half an orbit away the
    // satellite is behind the earth.
    double inside = 0, outside = 180;
    if (site.elevation(meridian + outside) >= min_elevation) return ServedArc(site, outside);
    while (outside - inside > end_tolerance) {
        const double middle = (inside + outside) / 2;
        (site.elevation(meridian + middle) >= min_elevation ? inside : outside) = middle;
    }
    return ServedArc(site, inside);
}

std::vector<ServedArc::Turning> ServedArc::turnings(double axis_elevation) const {
    const double meridian = site_->meridian_longitude();
    const auto declination = [&](double offset) { return site_->declination(axis_elevation, meridian + offset); };
    std::array<double, arc_steps + 1> samples;
    for (int i = 0; i <= arc_steps; ++i) samples[i] = declination(half_width_ * i / arc_steps);

    std::vector<Turning> found{{0, samples[0]}, {half_width_, samples[arc_steps]}};
    for (int i = 1; i < arc_steps; ++i) {
        const double before = samples[i - 1], here = samples[i], after = samples[i + 1];
        const double from = half_width_ * (i - 1) / arc_steps, to = half_width_ * (i + 1) / arc_steps;
        if (here <= before && here <= after) {
            const auto [offset, value] = boost::math::tools::brent_find_minima(declination, from, to, search_bits);
            found.push_back({offset, value});
        } else if (here >= before && here >= after) {
            const auto negated = [&](double offset) { return -declination(offset); };
            const auto [offset, value] = boost::math::tools::brent_find_minima(negated, from, to, search_bits);
            found.push_back({offset, -value});
        }
    }
    return found;
}

ArcError ServedArc::largest_error(const PolarMount& mount) const {
    const std::vector<Turning> found = turnings(mount.axis_elevation);
    const auto error = [&](const Turning& t) { return std::fabs(t.declination + mount.declination_offset); };
    ArcError largest;
    for (const Turning& t : found) largest.largest = std::max(largest.largest, error(t));
    for (const Turning& t : found)
        if (error(t) >= largest.largest - tie_for(largest.largest)) largest.offsets.push_back(t.offset);
    std::sort(largest.offsets.begin(), largest.offsets.end());
    return largest;
}

ModifiedMount ServedArc::best_modified_mount() const {
    // For one axis the best offset sits midway between the declination's extremes, and
    // leaves half their spread as the largest error: the search is over the axis alone.
    const auto range = [&](double axis_elevation) {
        const std::vector<Turning> found = turnings(axis_elevation);
        const auto [lowest, highest] = std::minmax_element(
            found.begin(), found.end(), [](const Turning& a, const Turning& b) { return a.declination < b.declination; });
        return std::pair{lowest->declination, highest->declination};
    };
    // Searched as the change from the true axis, so that the search's relative tolerance
    // applies to that fraction of a degree and not to the whole elevation.
    const double true_axis = site_->true_mount().axis_elevation;
    const auto spread_by_change = [&](double change) {
        const auto [lowest, highest] = range(true_axis + change);
        return highest - lowest;
    };
    const double least_change = std::max(-axis_search_span, -true_axis);
    const double greatest_change = std::min(axis_search_span, 90 - true_axis);
    const double axis_elevation =
        true_axis + boost::math::tools::brent_find_minima(spread_by_change, least_change, greatest_change, search_bits).first;
    const auto [lowest, highest] = range(axis_elevation);
    const PolarMount mount{axis_elevation, -(highest + lowest) / 2};
    return {mount, largest_error(mount)};
}

}  // namespace zenola::field
