/*
 * Gathers the satellites a command works on and hands them out, with their look angles, in the
 * order asked for. The options are filled in by the option table's handlers, checked for
 * conflicts, and then settle the source in the constructor: the built-in catalogue, a user's file,
 * scan tables, or only the satellites given singly. Listed satellites are held in memory, while a
 * file is checked once at construction and read again on each pass. Both the name width and the
 * rows handed out go through the same visibility and elevation filter.
 */
#include "field/chosen_catalogue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "field/number_text.h"
#include "field/sorted_rows.h"

namespace zenola::field {

// The handlers keep a reference to options, so it must outlive the parsing done with table.
void add_catalogue_options(OptionTable& table, CatalogueOptions& options) {
    table.value("--band", [&options](const std::string& value) {
        options.band = choice_option<Band>("--band", value, {{"c", Band::c}, {"ku", Band::ku}, {"both", Band::both}});
    });
    table.value("--satellites", [&options](const std::string& value) { options.file = value; });
    table.value("--scan-tables", [&options](const std::string& value) { options.scan_tables = value; });
    table.value("--satellite", [&options](const std::string& value) {
        SatelliteReading row = read_satellite_option(value);
        if (!row.error.empty()) refuse("--satellite: " + quoted(value) + ": " + row.error);
        // Appends, where the other value options overwrite: satellites given singly keep their
        // order and come after the chosen catalogue.
        options.added.push_back(std::move(row.satellite));
    });
    table.flag("--visible", [&options] { options.visible = true; });
    table.value("--min-elevation", [&options](const std::string& value) {
        const double degrees = number_option("--min-elevation", value, "degrees");
        // Both ends are allowed, and a negative limit lets satellites below the horizon through.
        if (degrees < -90 || degrees > 90) refuse("--min-elevation: " + quoted(value) + " is not within -90 to 90 degrees");
        options.min_elevation = degrees;
    });
    table.value("--sort", [&options](const std::string& value) {
        options.sort = choice_option<SortOrder>(
            "--sort", value,
            {{"azimuth", SortOrder::azimuth}, {"elevation", SortOrder::elevation}, {"longitude", SortOrder::longitude}});
    });
}

// The constructor does not repeat these checks: with both a band and a file it would name the band
// as its source and still read the file, so this has to run first.
void check_catalogue_options(const CatalogueOptions& options) {
    if (options.band && options.file) refuse("--band: chooses from the built-in catalogue, not from a --satellites file");
    if (options.scan_tables && (options.band || options.file)) {
        refuse("--scan-tables: one catalogue at a time: scan tables, the built-in one (--band) or a --satellites file");
    }
}

namespace {

// Only 1 takes the singular: "1 file", but "0 files" and "2 files".
std::string count_text(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

ChosenCatalogue::ChosenCatalogue(const CatalogueOptions& options) : options_(options) {
    // Satellites given singly replace the default scan tables only if the command allows it and
    // there is at least one; a folder named with --scan-tables is still read and they are added to
    // it.
    const bool given_alone = options.satellites_alone && !options.added.empty();
    if (options.band) {
        listed_ = built_in_catalogue(*options.band);
        source_ = "the suite's built-in catalogue";
    } else if (options.file) {
        source_ = "the catalogue file " + quoted(*options.file);
    } else if (given_alone && !options.scan_tables) {
        source_ = "the satellites given";
    } else {
        const std::string folder = options.scan_tables.value_or(options.system_tables);
        ScanTables tables = read_scan_tables(folder);
        // An unreadable folder and one without satellites both stop here. A folder the user named
        // is refused as a bad option; the default folder gets advice on installing the tables or
        // choosing another catalogue.
        if (!tables.unreadable.empty() || tables.satellites.empty()) {
            const std::string reason = tables.unreadable.empty() ? "it holds none" : tables.unreadable;
            if (options.scan_tables) {
                refuse("--scan-tables: " + folder + (tables.unreadable.empty() ? " holds no scan tables" : ": cannot be read: " + reason));
            }
            fail("no DVB-S scan tables in " + folder + " (" + reason + "): install the package " + scan_tables_package +
                 ", which keeps them there, or choose the suite's own catalogue with --band c|ku|both or your own with "
                 "--satellites FILE");
        }
        listed_ = std::move(tables.satellites);
        from_tables_ = true;
        source_ = "the DVB-S scan tables in " + (options.scan_tables ? quoted(folder) : folder) + " (" + count_text(tables.files, "file", "files") + ", " +
                  count_text(listed_.size(), "orbital position", "orbital positions") + ")";
    }
    // This width covers every name, filtered or not, since no site is known yet.
    for (const auto& satellite : listed_) name_width_ = std::max(name_width_, shown_width(satellite.name));
    for (const auto& satellite : options.added) name_width_ = std::max(name_width_, shown_width(satellite.name));
    if (options.file) {
        file_.emplace(*options.file);
        // Checking the whole file now reports a bad line before any satellite is handed out;
        // file_name_width_ is used only after the check has passed.
        const std::string fault = file_->check(file_name_width_);
        if (!fault.empty()) refuse(fault);
        name_width_ = std::max(name_width_, file_name_width_);
    }
}

// The width for one site, counting only listed and added names that pass the filter. It starts
// from the width for the whole file, so a file's longest name counts even if its row is not shown.
std::size_t ChosenCatalogue::name_width(const LookAngleCalculator& calculator) const {
    std::size_t width = file_name_width_;
    for (const auto* satellites : {&listed_, &options_.added}) {
        for (const auto& satellite : *satellites) {
            if (shown(calculator.toward(satellite.longitude))) width = std::max(width, shown_width(satellite.name));
        }
    }
    return width;
}

// The order here, listed, then file, then added, is what "catalogue order" means for the unsorted
// output and for ties in a sort.
void ChosenCatalogue::for_each(const std::function<void(const Satellite&)>& take) const {
    for (const auto& satellite : listed_) take(satellite);
    if (file_) {
        const std::string fault = file_->for_each(take);
        if (!fault.empty()) refuse(fault + " (the file changed while it was read)");
    }
    for (const auto& satellite : options_.added) take(satellite);
}

bool ChosenCatalogue::shown(const LookAngles& angles) const {
    if (options_.visible && !angles.visible()) return false;
    // The limit itself passes: with a minimum of 10, an elevation of 10.0 is shown. Without a
    // limit only the visible test counts.
    return !options_.min_elevation || angles.elevation >= *options_.min_elevation;
}

void ChosenCatalogue::for_each_seen(const LookAngleCalculator& calculator,
                                    const std::function<void(const Satellite&, const LookAngles&)>& take) const {
    // from_tables_ is set only when no file was chosen, so listed_ and the added satellites are
    // the whole catalogue here and file_ need not be read.
    if (options_.sort == SortOrder::catalogue && from_tables_) {
        // Along the arc from the site's antipode, west to east: the arc the site sees comes
        // in one run, wherever the site is.
        std::vector<const Satellite*> order;
        for (const auto& satellite : listed_) order.push_back(&satellite);
        const double middle = calculator.site().longitude;
        const auto from_antipode = [middle](const Satellite* satellite) {
            // Adding 540 puts the antipode at 0 and the site's own meridian at 180, and keeps the
            // dividend positive for longitudes within 180 degrees. For a site at 10, a satellite
            // at -170 gives 360, so 0; one at -5 gives 525, so 165; one at 19.2 gives 549.2, so
            // 189.2.
            double east = std::fmod(satellite->longitude - middle + 540.0, 360.0);
            return east >= 360 ? 0 : east;
        };
        std::stable_sort(order.begin(), order.end(),
                         [&](const Satellite* a, const Satellite* b) { return from_antipode(a) < from_antipode(b); });
        for (const Satellite* satellite : order) {
            const LookAngles angles = calculator.toward(satellite->longitude);
            if (shown(angles)) take(*satellite, angles);
        }
        // Added satellites are not merged into the arc; they follow it in the order given.
        for (const auto& satellite : options_.added) {
            const LookAngles angles = calculator.toward(satellite.longitude);
            if (shown(angles)) take(satellite, angles);
        }
        return;
    }
    if (options_.sort == SortOrder::catalogue) {
        // Catalogue order needs no collecting: each satellite is filtered and passed on as it is
        // read.
        for_each([&](const Satellite& satellite) {
            const LookAngles angles = calculator.toward(satellite.longitude);
            if (shown(angles)) take(satellite, angles);
        });
        return;
    }
    const auto key = [this](const Satellite& satellite, const LookAngles& angles) {
        switch (options_.sort) {
            case SortOrder::azimuth: return angles.azimuth;
            // Negated so that an ascending sort puts the highest first: 40 becomes -40 and comes
            // before -10.
            case SortOrder::elevation: return -angles.elevation;
            case SortOrder::longitude:
            case SortOrder::catalogue: break;
        }
        return satellite.longitude;
    };
    // Stable, and in flat memory for a catalogue of any length: rows that tie keep the
    // catalogue's order.
    SortedRows rows;
    // Filtering before adding keeps hidden satellites out of the sort. The angles are stored with
    // the row, so take gets them without a second calculation.
    for_each([&](const Satellite& satellite) {
        const LookAngles angles = calculator.toward(satellite.longitude);
        if (shown(angles)) rows.add(key(satellite, angles), satellite, angles);
    });
    rows.for_each(take);
}

}  // namespace zenola::field
