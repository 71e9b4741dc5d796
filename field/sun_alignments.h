// The sun as a compass: the moments of a day when the sun's true azimuth is a satellite's
// (face the sun and you face the satellite), and when it is opposite (a vertical stick's
// shadow then points at the satellite), each only while the sun is above the horizon.
// Free of I/O.
#pragma once

#include <functional>

#include "field/sun_direction.h"

namespace zenola::field {

enum class AlignmentKind {
    sun,     // the sun stands at the satellite's azimuth
    shadow,  // the sun stands opposite it: a shadow points at the satellite
};

struct SunAlignment {
    UtcSeconds time = 0;
    AlignmentKind kind = AlignmentKind::sun;
    double azimuth = 0;        // the sun's true azimuth then, degrees
    double sun_elevation = 0;  // degrees, above 0
};

// Hands on, in time order, the alignments with a satellite at `satellite_azimuth` (degrees
// from true north) in [from, to), each found to a millisecond. The sun's azimuth is
// looked at every two minutes: it sweeps past a direction, and back, more slowly than that
// everywhere but within a few arcminutes of the zenith.
void find_sun_alignments(SunDirection& sun, double satellite_azimuth, UtcSeconds from, UtcSeconds to,
                         const std::function<void(const SunAlignment&)>& take);

}  // namespace zenola::field
