// The arguments of `zenola sun LAT LON [options]`, read and checked before anything is
// computed or printed; a wrong one is refused (status 2) with a line naming it.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "field/chosen_catalogue.h"
#include "field/output_format.h"
#include "field/wgs84_look_angles.h"

namespace zenola::sun {

struct Options {
    bool help = false;
    field::Site site;
    field::CatalogueOptions catalogue;
    field::OutputFormat format = field::OutputFormat::table;
    // The period: --year, or --from and --to (local days, both included); neither given,
    // this year, or with --align that day alone.
    std::optional<int> year;
    std::optional<std::chrono::year_month_day> from, to;
    std::optional<std::chrono::year_month_day> align;  // --align DATE
    double dish = 0.8;        // metres
    double frequency = 11.7;  // GHz
    std::optional<std::string> zone;  // --tz ZONE
};

// The years the command answers for.
inline constexpr int first_year = 2000;
inline constexpr int last_year = 2100;
// The widest beam the 70 lambda / D rule is taken for, degrees: a dish a couple of
// wavelengths across; below that "beamwidth" means nothing a dish has.
inline constexpr double widest_beamwidth = 40;

// argv without the program's name.
Options read_command_line(const std::vector<std::string>& arguments);

// The rule, as --help, the manual page and every output's header state it.
extern const char* const outage_rule;
// Where the sun's position comes from, likewise.
extern const char* const sun_source;

// What --help prints.
const char* help_text();

}  // namespace zenola::sun
