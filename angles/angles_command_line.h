// The arguments of `zenola angles LAT LON [options]`, read and checked before anything is
// computed or printed; a wrong one is refused (status 2) with a line naming it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "field/chosen_catalogue.h"
#include "field/output_format.h"
#include "field/wgs84_look_angles.h"

namespace zenola::angles {

struct Options {
    bool help = false;
    field::Site site;
    field::EarthModel earth = field::EarthModel::wgs84;
    std::optional<double> declination;                // given with --declination
    std::optional<std::chrono::year_month_day> date;  // given with --date
    field::CatalogueOptions catalogue;
    field::OutputFormat format = field::OutputFormat::table;
};

// argv without the program's name.
Options read_command_line(const std::vector<std::string>& arguments);

// What --help prints.
const char* help_text();

}  // namespace zenola::angles
