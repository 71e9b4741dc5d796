// The satellites the command lists: the satellite tool's built-in catalogue, a user's own
// catalogue file (CSV with a `name,longitude` header) and the ones added one by one with
// --satellite. Free of I/O: each line of a file is read by itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zenola::angles {

struct Satellite {
    std::string name;
    double longitude = 0;  // orbital longitude, degrees east
};

enum class Band { c, ku, both };

// The tool's catalogue, C band then Ku band, each east to west, names with single blanks.
std::vector<Satellite> built_in_catalogue(Band band);

// Where the two columns a catalogue file needs stand in its lines.
struct CsvColumns {
    std::size_t name = 0;
    std::size_t longitude = 0;
    std::size_t count = 0;
};

struct CsvHeader {
    CsvColumns columns;
    std::string error;  // empty when the header is right
};

struct CsvRow {
    Satellite satellite;
    std::string error;  // empty when the row is right
};

// The header line: fields named `name` and `longitude` (in any order, any case; other
// columns are passed over). A UTF-8 byte-order mark before it is passed over.
CsvHeader read_csv_header(std::string_view line);

// One line after the header: the name (any UTF-8 text but empty) and the longitude (19.2E,
// 97W, or signed degrees east). Fields may be quoted as spreadsheets quote them.
CsvRow read_csv_row(std::string_view line, const CsvColumns& columns);

// A line with nothing but blanks (or a line end's carriage return), passed over in a file.
bool is_blank_line(std::string_view line);

// --satellite LON[=NAME]; without a name the satellite is named by its longitude (19.2E).
CsvRow read_satellite_option(std::string_view text);

// The width a name takes on a terminal: its UTF-8 characters, not its bytes.
std::size_t shown_width(std::string_view text);

// The longitude as a person writes it: 19.2E, 97W, 0.
std::string longitude_text(double degrees_east, int decimals = -1);

}  // namespace zenola::angles
