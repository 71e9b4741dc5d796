// The part of the geostationary arc a polar mount must serve from a site (every orbital
// longitude at least a given elevation above the horizon), the largest pointing error a
// mount leaves over it, and the modified mount that makes that largest error as small as it
// can be. Free of I/O.
#pragma once

#include <optional>
#include <vector>

#include "field/polar_mount.h"

namespace zenola::field {

// The largest pointing error over the arc and where it falls. The arc is symmetric about the
// site's meridian, so what falls some way east of it falls as far west too. A best mount
// leaves the same largest error at several places (the meridian, a point between, the arc's
// ends): all are given, nearest the meridian first.
struct ArcError {
    double largest = 0;  // degrees
    // Degrees of orbital longitude east of the meridian, each at least 0, in rising order.
    std::vector<double> offsets;
};

struct ModifiedMount {
    PolarMount mount;
    ArcError error;
};

class ServedArc {
public:
    // Nothing when no point of the arc is `min_elevation` degrees above the horizon. The arc
    // refers to `site`, which must outlive it.
    static std::optional<ServedArc> above(const PolarMountSite& site, double min_elevation);

    // Degrees of orbital longitude from the meridian to either end of the arc.
    double half_width() const { return half_width_; }
    double west_end() const { return site_->meridian_longitude() - half_width_; }
    double east_end() const { return site_->meridian_longitude() + half_width_; }

    ArcError largest_error(const PolarMount& mount) const;

    // The axis elevation and declination offset whose largest error over the arc is least.
    ModifiedMount best_modified_mount() const;

private:
    ServedArc(const PolarMountSite& site, double half_width) : site_(&site), half_width_(half_width) {}

    struct Turning {
        double offset;       // degrees east of the meridian
        double declination;  // degrees
    };
    // Where the declination, for an axis of this elevation, is highest or lowest near by:
    // the meridian, the arc's end and every turning point between.
    std::vector<Turning> turnings(double axis_elevation) const;

    const PolarMountSite* site_;
    double half_width_;
};

}  // namespace zenola::field
