// Today's satellites from the DVB-S scan tables that receivers scan with (dvbv5-scan,
// w_scan): one file per satellite named NAME-POSITION (Astra-19.2E, Eutelsat5_5.0W), each a
// list of `[section]` entries of `KEY = VALUE` lines, FREQUENCY (kHz) and POLARIZATION
// among them. Debian's dtv-scan-tables installs them; they are read where they are, at
// run time. The files at one orbital position make one satellite: a name made from theirs,
// the number of distinct transponders (frequency and polarisation pairs) and the
// polarisations they use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "field/satellite.h"

namespace zenola::field {

// Where dtv-scan-tables installs the DVB-S tables.
inline constexpr const char* system_scan_tables = "/usr/share/dvb/dvb-s";
inline constexpr const char* scan_tables_package = "dtv-scan-tables";

// A table's file name read: the name before its position, and the position.
struct TableFileName {
    std::string satellite;  // as written: "Astra-1KR", "Eutelsat5"
    double longitude = 0;   // degrees east
};

// NAME-POSITION or NAME_POSITION with POSITION as 19.2E, 5.0W or 16E, within 180 degrees.
std::optional<TableFileName> read_table_file_name(std::string_view file_name);

// One table's lines in turn. Comments (#) and blank lines pass; a KEY = VALUE line belongs to
// the [section] above it; each section must give FREQUENCY (a whole number of kHz) and
// POLARIZATION (HORIZONTAL, VERTICAL, LEFT or RIGHT) once. Other keys are passed over.
class ScanTableParser {
public:
    // The line numbered `number`; returns what is wrong with it (or with the section it
    // ends), empty when nothing is. `fault_line()` then gives the line the fault is on.
    std::string line(std::string_view text, std::size_t number);
    // After the last line: what is wrong with the last section or the whole table.
    std::string finish();
    std::size_t fault_line() const { return fault_line_; }

    // Each transponder as (frequency in kHz << 4) | its Polarisation bit, in table order,
    // repeats included.
    const std::vector<std::uint64_t>& transponders() const { return transponders_; }

private:
    std::string end_section();

    std::vector<std::uint64_t> transponders_;
    bool in_section_ = false;
    std::size_t section_line_ = 0;
    std::string section_;
    std::uint64_t frequency_ = 0;
    unsigned polarisation_ = 0;
    std::size_t fault_line_ = 0;
};

// A position's name made from its tables' names: separators become blanks, a C-band
// table's _C mark is dropped, names that differ only in their separators count once, a name
// that begins another is left out, and names of one family share it ("Astra 1KR/1L/1M/1N");
// families are parted by " & ". A lone family name without a number gets the position
// ("Astra 19.2E").
std::string merged_name(const std::vector<std::string>& table_names, double longitude);

// Reads every table of the folder (files whose names do not begin with a dot; folders are
// passed over) into one satellite per orbital position, west to east from 180W. A table that
// cannot be read or parsed is refused (status 2) as FILE:LINE: what is wrong. When the folder
// itself cannot be read, `unreadable` says why; a folder of no tables gives no satellite.
struct ScanTables {
    std::vector<Satellite> satellites;
    std::size_t files = 0;
    std::string unreadable;  // the reason the folder cannot be read, empty when it can
};
ScanTables read_scan_tables(const std::string& folder);

// The polarisations of a set as the outputs write them: "H", "V", "L", "R" in that order.
std::vector<std::string> polarisation_letters(unsigned polarisations);

}  // namespace zenola::field
