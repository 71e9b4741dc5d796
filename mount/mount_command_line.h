// The arguments of `zenola mount LAT LON [options]`, read and checked before anything is
// computed or printed; a wrong one is refused (status 2) with a line naming it.
#pragma once

#include <string>
#include <vector>

#include "field/chosen_catalogue.h"
#include "field/output_format.h"
#include "field/wgs84_look_angles.h"

namespace zenola::mount {

// The part of the arc a mount serves when --min-elevation does not say: satellites lower
// than this are lost in the ground's clutter and the trees.
inline constexpr double default_min_elevation = 5;

struct Options {
    bool help = false;
    field::Site site;
    // Its min_elevation is always set: the least elevation of the arc the mount serves, and
    // of the satellites listed.
    field::CatalogueOptions catalogue;
    field::OutputFormat format = field::OutputFormat::table;
};

// argv without the program's name.
Options read_command_line(const std::vector<std::string>& arguments);

// What --help prints.
const char* help_text();

}  // namespace zenola::mount
