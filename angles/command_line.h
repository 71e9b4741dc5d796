// The arguments of `zenola angles LAT LON [options]`, read and checked before anything is
// computed or printed. Free of I/O.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "angles/catalogue.h"
#include "angles/look_angles.h"

namespace zenola::angles {

enum class Format { table, csv, json, svg };

struct Options {
    bool help = false;
    Site site;
    EarthModel earth = EarthModel::wgs84;
    std::optional<double> declination;                   // given with --declination
    std::optional<std::chrono::year_month_day> date;     // given with --date
    std::optional<Band> band;                            // given with --band
    std::optional<std::string> catalogue_file;           // --satellites FILE
    std::vector<Satellite> added;                        // each --satellite, in order
    Format format = Format::table;
};

struct CommandLine {
    Options options;
    std::string error;  // the one line a refusal prints, empty when the arguments are right
};

// argv without the program's name. A negative number is a position, not an option.
CommandLine read_command_line(const std::vector<std::string>& arguments);

// What --help prints.
const char* help_text();

}  // namespace zenola::angles
