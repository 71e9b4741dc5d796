// The geostationary orbit as the satellite tool's spherical earth sees it; the field
// command's sphere mode uses the same figure, so that it gives the tool's angles.
#pragma once

namespace zenola::satellite {

// Earth's equatorial radius over the radius of the geostationary orbit (6378 / 42167 km).
inline constexpr double earth_to_orbit_radius = 0.151256;

}  // namespace zenola::satellite
