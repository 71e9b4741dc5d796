// The lines of a user's own catalogue file: CSV with a `name,longitude` header, each
// further line a satellite. Free of I/O: each line is read by itself.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "field/satellite.h"

namespace zenola::field {

// Where the two columns a catalogue file needs stand in its lines, and the optional third.
struct CsvColumns {
    std::size_t name = 0;
    std::size_t longitude = 0;
    std::size_t count = 0;
    // polarisation_offset: degrees the satellite's polarisation plane is turned from the
    // earth's axis, positive in the sense of the LNB skew; an empty cell gives none.
    std::optional<std::size_t> offset;
};

struct CsvHeader {
    CsvColumns columns;
    std::string error;  // empty when the header is right
};

using CsvRow = SatelliteReading;

// The header line: fields named `name` and `longitude`, and `polarisation_offset` if the
// catalogue gives offsets (in any order, any case; other columns are passed over). A UTF-8 byte-order mark before it is passed over.
CsvHeader read_csv_header(std::string_view line);

// One line after the header: the name (any UTF-8 text but empty) and the longitude (19.2E,
// 97W, or signed degrees east). Fields may be quoted as spreadsheets quote them. The header
// and each line are refused whole for a NUL, a control character other than a tab, a
// bidirectional control, bytes that are not UTF-8 or more than longest_line bytes.
CsvRow read_csv_row(std::string_view line, const CsvColumns& columns);

// A line with nothing but blanks (or a line end's carriage return), passed over in a file.
bool is_blank_line(std::string_view line);

}  // namespace zenola::field
