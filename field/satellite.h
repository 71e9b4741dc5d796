// A geostationary satellite as the field commands list it: its name and orbital longitude,
// and what a catalogue may know besides (the transponders scan tables list there, the
// polarisations they use, the turn of its polarisation plane). Free of I/O.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zenola::field {

// The polarisations a transponder may use, as bits of a set: linear horizontal and
// vertical, circular left and right.
enum Polarisation : unsigned { horizontal = 1, vertical = 2, circular_left = 4, circular_right = 8 };

struct Satellite {
    std::string name;
    double longitude = 0;  // orbital longitude, degrees east
    // Degrees the satellite's linear polarisation plane is turned from the earth's axis,
    // positive in the sense of the LNB skew; given by a user's catalogue only.
    std::optional<double> polarisation_offset;
    // Distinct frequency and polarisation pairs the scan tables list here; only a catalogue
    // made from scan tables knows it.
    std::optional<std::size_t> transponders;
    unsigned polarisations = 0;  // a set of Polarisation bits, from the scan tables
};

struct SatelliteReading {
    Satellite satellite;
    std::string error;  // empty when the satellite was read
};

// A name (any UTF-8 text but empty, on one line without control or bidirectional control
// characters: it goes into JSON, SVG and terminal output) and a longitude (19.2E, 97W, or
// signed degrees east).
SatelliteReading read_satellite(std::string_view name, std::string_view longitude);

// --satellite LON[=NAME]; without a name the satellite is named by its longitude (19.2E).
SatelliteReading read_satellite_option(std::string_view text);

// Well-formed UTF-8 (no overlong forms, no surrogates) without C0 or C1 control characters,
// bidirectional controls or line separators: text_fault(text, Tabs::refused) finds nothing.
bool printable_utf8(std::string_view text);

// The longitude as a person writes it: 19.2E, 97W, 0.
std::string longitude_text(double degrees_east, int decimals = -1);

}  // namespace zenola::field
