// The satellites a field command lists, as its catalogue options choose them: today's
// satellites from the system's DVB-S scan tables (the default, or --scan-tables FOLDER),
// the suite's own catalogue (--band), a user's catalogue file (--satellites), satellites
// added one by one (--satellite), then only those seen high enough from the site
// (--visible, --min-elevation), in the order asked for (--sort). Everything is read and checked when the
// catalogue is made, before anything is printed.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "field/csv_catalogue_file.h"
#include "field/option_table.h"
#include "field/satellite.h"
#include "field/scan_tables.h"
#include "field/suite_catalogue.h"
#include "field/wgs84_look_angles.h"

namespace zenola::field {

// The rows' order: the catalogue's own (a file's lines in turn; scan tables in orbital
// order, west to east along the arc from the site's antipode), or sorted.
enum class SortOrder {
    catalogue,
    azimuth,    // true azimuth, clockwise from north
    elevation,  // highest first
    longitude,  // orbital longitude, west to east from 180W
};

struct CatalogueOptions {
    std::optional<Band> band;                // --band c|ku|both
    std::optional<std::string> file;         // --satellites FILE
    std::optional<std::string> scan_tables;  // --scan-tables FOLDER
    std::vector<Satellite> added;            // each --satellite LON[=NAME], in order
    bool visible = false;                    // --visible: only those above the horizon
    std::optional<double> min_elevation;     // --min-elevation DEGREES: only those at least so high
    SortOrder sort = SortOrder::catalogue;   // --sort azimuth|elevation|longitude
    // Where the default catalogue's tables are; a test may point elsewhere.
    std::string system_tables = system_scan_tables;
    // When set, --satellite alone (no --band, --satellites or --scan-tables) lists only the
    // satellites it gives; otherwise they are added to the default catalogue.
    bool satellites_alone = false;
};

// Adds --band, --satellites, --scan-tables, --satellite, --visible, --min-elevation and
// --sort to a command's options, read into `options`.
void add_catalogue_options(OptionTable& table, CatalogueOptions& options);

// Refuses options that contradict each other (two catalogues), once all are read.
void check_catalogue_options(const CatalogueOptions& options);

class ChosenCatalogue {
public:
    // Reads and checks every satellite the options name: a bad catalogue file or scan table
    // is refused (FILE:LINE: what is wrong, status 2); the default catalogue's tables
    // missing, the run fails (status 1) naming the package and the folder.
    explicit ChosenCatalogue(const CatalogueOptions& options);

    // The widest name's shown width, for aligned columns: of every satellite, or of those
    // seen from the site as the options ask (a catalogue file's names all count, as it
    // streams).
    std::size_t name_width() const { return name_width_; }
    std::size_t name_width(const LookAngleCalculator& calculator) const;

    // Whether the rows carry transponders and polarisations (scan tables), and whether
    // polarisation offsets (a catalogue file's column).
    bool has_transponders() const { return from_tables_; }
    bool has_offsets() const { return file_ && file_->has_offsets(); }

    // What the rows come from, for an output's header: "the DVB-S scan tables in FOLDER
    // (N files, M orbital positions)", "the suite's C-band and Ku-band catalogue", "FILE".
    const std::string& source() const { return source_; }

    // Each satellite in the catalogue's order, whether seen or not.
    void for_each(const std::function<void(const Satellite&)>& take) const;

    // Each satellite seen from the site as the options ask (high enough), with its look
    // angles, in the order asked for. A catalogue file is streamed when no order is asked.
    void for_each_seen(const LookAngleCalculator& calculator,
                       const std::function<void(const Satellite&, const LookAngles&)>& take) const;

private:
    bool shown(const LookAngles& angles) const;

    CatalogueOptions options_;
    std::vector<Satellite> listed_;  // the suite's catalogue or the tables' (a file's stream)
    std::optional<CatalogueFile> file_;
    bool from_tables_ = false;
    std::string source_;
    std::size_t name_width_ = 0;
    std::size_t file_name_width_ = 0;
};

}  // namespace zenola::field
