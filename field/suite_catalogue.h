// The suite's own catalogue: the satellite tool's C-band and Ku-band satellites, as the
// field commands list them. Free of I/O.
#pragma once

#include <vector>

#include "field/satellite.h"

namespace zenola::field {

enum class Band { c, ku, both };

// The tool's catalogue, C band then Ku band, each east to west, names with single blanks.
std::vector<Satellite> built_in_catalogue(Band band);

}  // namespace zenola::field
