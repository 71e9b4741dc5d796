// For the look-angle tests: a site as the calculator's site screen leaves it, and one
// satellite looked at from it.
#pragma once

#include "satellite/look_angle_variables.h"
#include "satellite/look_angles.h"
#include "satellite/site_position.h"

namespace zenola::satellite::test_sites {

struct Dms {
    Single degrees, minutes, seconds;
};

// Combined from degrees, minutes and seconds and turned into radians.
inline LookAngleVariables site(Dms latitude, Dms longitude, Single declination) {
    LookAngleVariables v;
    v.site_latitude = add_seconds(add_minutes(latitude.degrees, latitude.minutes), latitude.seconds);
    v.site_longitude = add_seconds(add_minutes(longitude.degrees, longitude.minutes), longitude.seconds);
    v.magnetic_declination = declination;
    v.degrees_per_radian = degrees_per_radian_of_written_pi();
    v.site_latitude = to_radians(v.site_latitude, v.degrees_per_radian);
    v.site_longitude = to_radians(v.site_longitude, v.degrees_per_radian);
    return v;
}

inline LookAngleVariables look_at(LookAngleVariables v, Single satellite_longitude) {
    v.satellite_longitude = satellite_longitude;
    compute_look_angles(v);
    return v;
}

}  // namespace zenola::satellite::test_sites
