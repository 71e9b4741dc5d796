/*
 * Turns the arguments of the mount command into a checked Options and holds the text that --help
 * prints. The option table is first told which options exist and which fields they fill, then
 * reads the arguments and hands back the positions, which become the site. Checks follow the
 * reading, since they need the final values. A request for help leaves before any of them, so it
 * works without a position. The mount's own limits, on height and least elevation, come last.
 */
#include "mount/mount_command_line.h"

#include "field/field_command.h"
#include "field/number_text.h"
#include "field/option_table.h"

namespace zenola::mount {

using namespace field;

namespace {

// A dish on a polar mount stands on the ground: from the Dead Sea's shore to above the
// highest summit.
constexpr double lowest_height = -1000, highest_height = 10000;

}  // namespace

Options read_command_line(const std::vector<std::string>& arguments) {
    Options options;
    // Set before the table reads the arguments, so that --min-elevation can replace it. Without
    // this default the field could still be unset when it is dereferenced in the check below.
    options.catalogue.min_elevation = default_min_elevation;
    OptionTable table("zenola mount");
    add_height_option(table, options.site);
    add_catalogue_options(table, options.catalogue);
    // The formats listed here are the ones this command accepts. A new one needs an entry here,
    // its own report and a line in the help text.
    add_format_option(table, options.format, {OutputFormat::table, OutputFormat::csv, OutputFormat::json, OutputFormat::svg});
    // Gives back the arguments that are positions rather than options; they are kept as text until
    // read_site turns them into the site.
    const std::vector<std::string> positions = table.read(arguments);
    options.help = table.help();
    // With help asked for, the site has not been read and nothing has been checked, so a caller
    // must look at help before using any other field.
    if (options.help) return options;
    check_catalogue_options(options.catalogue);
    read_site(positions, table.command(), options.site);
    // Both ends are allowed: -1000 and 10000 pass, while 10001 is refused. The message prints the
    // limits from the same constants, so it follows them when they change.
    if (options.site.height < lowest_height || options.site.height > highest_height) {
        refuse("--height: " + fixed_text(options.site.height, 0) + " m is not within " + fixed_text(lowest_height, 0) +
               " to " + fixed_text(highest_height, 0) + " m: a polar mount stands on the ground");
    }
    // Zero passes and means an arc served right down to the horizon; -5 is refused.
    if (*options.catalogue.min_elevation < 0) {
        refuse("--min-elevation: " + fixed_text(*options.catalogue.min_elevation, 1) +
               " degrees is below the horizon; a mount serves the arc above it (0 to 90 degrees)");
    }
    return options;
}

// Points to a string literal, which lasts as long as the program, so the caller never frees it.
const char* help_text() {
    // A raw string, printed exactly as laid out here, line breaks included. Its numbers are typed
    // by hand: the default of 5 repeats default_min_elevation, and -1000 to 10000 repeats the
    // height limits above, so change them together. The JSON keys it lists must likewise match
    // those the JSON report writes. As a check on the motor formula, D = 30 and L = 40 give a turn
    // of about 33.7 degrees.
    return R"(usage: zenola mount LAT LON [options]

Setting up a polar mount or a dish motor at a site: the true polar mount (its
axis parallel to the earth's), the best modified polar mount (the axis tilted
a little more and the dish a little less, so that the largest pointing error
over the whole arc it serves is as small as it can be), and for each satellite
the exact turn of each mount, the error it leaves there, and the angle the
usual motor formula gives.

Position:
  LAT LON              decimal degrees with a sign (-33.8688 151.2093), with a
                       hemisphere letter before or after (33.8688S, S33.8688,
                       151.2093E), or in degrees, minutes and seconds
                       (33d52'07.7"S, 33:52:07.7S). Longitude is east positive.
                       A negative number is a position, not an option. A site
                       nearer the equator than 0.5 degrees or a pole than 10
                       has no useful polar mount and is refused.
  --height METRES      above the WGS84 ellipsoid (default 0; -1000 to 10000)

Options:
  --min-elevation DEG  the part of the arc the mount serves: every orbital
                       longitude at least this high (default 5, 0 to 90); only
                       the satellites at least this high are listed
  --band c|ku|both     which of the built-in catalogue (default both)
  --satellites FILE    your own catalogue: a CSV file with the header
                       name,longitude (longitudes like 19.2E, 97W or -97)
  --satellite LON[=NAME]
                       add one satellite (repeatable)
  --visible            list only the satellites above the horizon
  --sort azimuth|elevation|longitude
                       order the rows by true azimuth, by elevation (highest
                       first) or by orbital longitude (west to east); without
                       it, the catalogue's own order
  --format table|csv|json|svg
                       aligned columns (default), CSV (one line per satellite),
                       JSON, or an SVG chart of both mounts' pointing error
                       along the arc against the turn, the satellites marked
  --help               show this help and exit

The mount's axis lies in the site's meridian plane and rises toward the nearer
pole (north in the northern hemisphere, south in the southern). Its elevation
is its angle above the horizon; the declination offset is the dish's tilt
down from the plane square to the axis. A turn is the angle the mount turns
about its axis from the arc's highest point (the point of the arc on the
site's meridian), positive toward the east. The pointing error of a mount at a
satellite is the least angle, over every turn, between where the dish points
and the satellite. All on the WGS84 earth; angles in degrees.

The motor formula is the satellite's hour angle on a spherical earth,
atan(sin D / (cos D - r cos L)), D the satellite's longitude less the site's,
L the site's latitude, r = 6378 km / 42164 km: the formula receivers commonly
use to drive a DiSEqC 1.2 (USALS) motor. Beside the exact turn it shows how
far a receiver's own calculation is off.

JSON: {"site": {"latitude", "longitude", "height"}, "min_elevation", "pole"
("north" or "south"), "true_mount": {"axis_elevation", "declination_offset",
"largest_error"}, "modified_mount": {"axis_elevation", "declination_offset",
"largest_error", "largest_error_longitude"}, "satellites": [{"name",
"longitude", "turn", "modified_turn", "true_error", "modified_error",
"motor_formula_turn"}]}, numbers unrounded. A best mount leaves its largest
error at several places; largest_error_longitude is the one nearest the
meridian, at or east of it (the table lists them all).

Exit status: 0 when the figures were printed; 2 for a bad argument or input
(one line on standard error, nothing on standard output; a bad catalogue
line is named FILE:LINE), a site with no useful polar mount, or an arc that
never rises to --min-elevation; 1 when the output cannot be written.
)";
}

}  // namespace zenola::mount
