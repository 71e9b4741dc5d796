#include "satellite/site_position.h"

#include <cmath>

#include "console/control/number_operations.h"

namespace zenola::satellite {

Single degrees_per_radian_of_written_pi() { return store(Extended(180) / Extended(written_pi)); }

Single add_minutes(Single combined, Single minutes) {
    // The size of the minutes: minus zero minutes on minus zero degrees would give +0 and
    // turn the site's hemisphere round for the seconds that follow.
    if (std::signbit(combined)) return store(Extended(combined) - std::fabs(Extended(minutes)) / 60);
    return store(Extended(minutes) / 60 + Extended(combined));
}

Single add_seconds(Single combined, Single seconds) {
    const Single offset_seconds = store(Extended(seconds) + Extended(seconds_offset));
    if (std::signbit(combined)) return store(Extended(combined) - Extended(offset_seconds) / 3600);
    return store(Extended(offset_seconds) / 3600 + Extended(combined));
}

Single to_radians(Single degrees, Single degrees_per_radian) {
    return store(divide(degrees, degrees_per_radian));
}

}  // namespace zenola::satellite
