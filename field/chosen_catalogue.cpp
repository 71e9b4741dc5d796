#include "field/chosen_catalogue.h"

#include <algorithm>
#include <utility>

#include "field/number_text.h"

namespace zenola::field {

void add_catalogue_options(OptionTable& table, CatalogueOptions& options) {
    table.value("--band", [&options](const std::string& value) {
        options.band = choice_option<Band>("--band", value, {{"c", Band::c}, {"ku", Band::ku}, {"both", Band::both}});
    });
    table.value("--satellites", [&options](const std::string& value) { options.file = value; });
    table.value("--satellite", [&options](const std::string& value) {
        SatelliteReading row = read_satellite_option(value);
        if (!row.error.empty()) refuse("--satellite: " + quoted(value) + ": " + row.error);
        options.added.push_back(std::move(row.satellite));
    });
    table.flag("--visible", [&options] { options.visible = true; });
    table.value("--min-elevation", [&options](const std::string& value) {
        const double degrees = number_option("--min-elevation", value, "degrees");
        if (degrees < -90 || degrees > 90) refuse("--min-elevation: " + quoted(value) + " is not within -90 to 90 degrees");
        options.min_elevation = degrees;
    });
    table.value("--sort", [&options](const std::string& value) {
        options.sort = choice_option<SortOrder>(
            "--sort", value,
            {{"azimuth", SortOrder::azimuth}, {"elevation", SortOrder::elevation}, {"longitude", SortOrder::longitude}});
    });
}

void check_catalogue_options(const CatalogueOptions& options) {
    if (options.band && options.file) refuse("--band: chooses from the built-in catalogue, not from a --satellites file");
}

ChosenCatalogue::ChosenCatalogue(const CatalogueOptions& options) : options_(options) {
    if (!options.file) listed_ = built_in_catalogue(options.band.value_or(Band::both));
    for (const auto& satellite : listed_) name_width_ = std::max(name_width_, shown_width(satellite.name));
    for (const auto& satellite : options.added) name_width_ = std::max(name_width_, shown_width(satellite.name));
    if (options.file) {
        file_.emplace(*options.file);
        const std::string fault = file_->check(name_width_);
        if (!fault.empty()) refuse(fault);
    }
}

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
    return !options_.min_elevation || angles.elevation >= *options_.min_elevation;
}

void ChosenCatalogue::for_each_seen(const LookAngleCalculator& calculator,
                                    const std::function<void(const Satellite&, const LookAngles&)>& take) const {
    if (options_.sort == SortOrder::catalogue) {
        for_each([&](const Satellite& satellite) {
            const LookAngles angles = calculator.toward(satellite.longitude);
            if (shown(angles)) take(satellite, angles);
        });
        return;
    }
    std::vector<std::pair<Satellite, LookAngles>> rows;
    for_each([&](const Satellite& satellite) {
        const LookAngles angles = calculator.toward(satellite.longitude);
        if (shown(angles)) rows.emplace_back(satellite, angles);
    });
    const auto key = [this](const std::pair<Satellite, LookAngles>& row) {
        switch (options_.sort) {
            case SortOrder::azimuth: return row.second.azimuth;
            case SortOrder::elevation: return -row.second.elevation;
            case SortOrder::longitude:
            case SortOrder::catalogue: break;
        }
        return row.first.longitude;
    };
    // Stable: rows that tie keep the catalogue's order.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    for (const auto& [satellite, angles] : rows) take(satellite, angles);
}

}  // namespace zenola::field
