#include "field/polar_mount.h"

#include <cmath>
#include <numbers>

namespace zenola::field {
namespace {

using Vector = std::array<double, 3>;

constexpr double degrees(double radians) { return radians * 180 / std::numbers::pi; }
constexpr double radians(double degrees) { return degrees * std::numbers::pi / 180; }

double dot(const Vector& a, const Vector& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The mount's own frame in the site's east, north, up: the axis, and the direction square to
// it in the meridian plane on the equator's side (where the dish points at no turn). Toward
// the north pole the axis has a north component, toward the south pole a south one; east
// completes both frames the same way, so a turn toward the east is positive in each.
struct MountFrame {
    Vector axis;
    Vector meridian;
};

MountFrame frame_of(Pole pole, double axis_elevation) {
    const double toward_pole = pole == Pole::north ? 1 : -1;
    const double c = std::cos(radians(axis_elevation)), s = std::sin(radians(axis_elevation));
    return {{0, toward_pole * c, s}, {0, -toward_pole * s, c}};
}

}  // namespace

PolarMountSite::PolarMountSite(const Site& site)
    : site_(site), pole_(site.latitude >= 0 ? Pole::north : Pole::south), look_(site, EarthModel::wgs84) {}

PolarMount PolarMountSite::true_mount() const {
    const double axis_elevation = std::fabs(site_.latitude);
    return {axis_elevation, -declination(axis_elevation, meridian_longitude())};
}

double PolarMountSite::elevation(double satellite_longitude) const {
    return look_.toward(satellite_longitude).elevation;
}

Vector PolarMountSite::direction(double satellite_longitude) const {
    const LookAngles angles = look_.toward(satellite_longitude);
    const double elevation = radians(angles.elevation), azimuth = radians(angles.azimuth);
    return {std::cos(elevation) * std::sin(azimuth), std::cos(elevation) * std::cos(azimuth), std::sin(elevation)};
}

double PolarMountSite::declination(double axis_elevation, double satellite_longitude) const {
    const MountFrame frame = frame_of(pole_, axis_elevation);
    const Vector d = direction(satellite_longitude);
    return degrees(std::atan2(dot(d, frame.axis), std::hypot(dot(d, frame.meridian), d[0])));
}

MountPointing PolarMountSite::pointing(const PolarMount& mount, double satellite_longitude) const {
    const MountFrame frame = frame_of(pole_, mount.axis_elevation);
    const Vector d = direction(satellite_longitude);
    const double along_axis = dot(d, frame.axis), along_meridian = dot(d, frame.meridian);
    const double declination = degrees(std::atan2(along_axis, std::hypot(along_meridian, d[0])));
    return {degrees(std::atan2(d[0], along_meridian)), std::fabs(declination + mount.declination_offset)};
}

}  // namespace zenola::field
