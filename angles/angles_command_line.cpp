/*
 * Declares each option of the command with a handler that writes its value into one Options
 * object, then reads the arguments against those declarations. Whatever is not an option comes
 * back as the list of positions, which is turned into the site last. Checks that need the whole
 * command line run after the reading, and a request for help skips them. The help text is kept
 * here too, and must be changed along with the options, choices and defaults it describes.
 */
#include "angles/angles_command_line.h"

#include "field/option_table.h"
#include "field/position.h"

namespace zenola::angles {

using namespace field;

// The handlers hold `options` by reference, so they may run only while this function does; both it
// and the table are local.
Options read_command_line(const std::vector<std::string>& arguments) {
    Options options;
    OptionTable table("zenola angles");
    add_height_option(table, options.site);
    table.value("--earth", [&](const std::string& value) {
        options.earth = choice_option<EarthModel>("--earth", value, {{"wgs84", EarthModel::wgs84}, {"sphere", EarthModel::sphere}});
    });
    // Storing the value relies on refuse() not returning after a failed reading. Without this
    // option the optional stays empty, which is how run() knows to ask the model; a given 0 still
    // counts as given.
    table.value("--declination", [&](const std::string& value) {
        const Reading reading = read_declination(value);
        if (!reading.ok()) refuse("declination: " + reading.error);
        options.declination = reading.value;
    });
    table.value("--date", [&](const std::string& value) { options.date = date_option("--date", value); });
    add_catalogue_options(table, options.catalogue);
    // Only the formats in this list are offered. OutputFormat also has `ics`, which this command
    // has no report for, so it is left out.
    add_format_option(table, options.format,
                      {OutputFormat::table, OutputFormat::csv, OutputFormat::json, OutputFormat::svg});
    const std::vector<std::string> positions = table.read(arguments);
    options.help = table.help();
    // Returns before the checks below, so that --help works without LAT LON. The site then has no
    // position read into it, and the caller must look at `help` before using anything else.
    if (options.help) return options;
    // Done after the reading, when the catalogue options are all known whatever order they were
    // given in.
    check_catalogue_options(options.catalogue);
    // Completes the site that --height, if given, has already written to.
    read_site(positions, table.command(), options.site);
    return options;
}

const char* help_text() {
    // A raw string, so quotes such as the one in 07.7"S need no escaping; a closing parenthesis
    // directly followed by a double quote would end it early. The literal lives as long as the
    // program, so callers need not copy or free it.
    return R"(usage: zenola angles LAT LON [options]

Look angles from a site to geostationary satellites, one line per satellite:
elevation, true and magnetic azimuth, and LNB skew, with the magnetic
declination worked out for the place and day from the World Magnetic Model 2025.

Position:
  LAT LON              decimal degrees with a sign (-33.8688 151.2093), with a
                       hemisphere letter before or after (33.8688S, S33.8688,
                       151.2093E), or in degrees, minutes and seconds
                       (33d52'07.7"S, 33:52:07.7S). Longitude is east positive.
                       A negative number is a position, not an option.
  --height METRES      above the WGS84 ellipsoid (default 0)

Options:
  --earth wgs84|sphere WGS84 (default), or the satellite tool's spherical earth,
                       whose elevations and azimuths that tool shows
  --declination DEG    use this declination (east positive; 4.5W is -4.5)
                       instead of the model's
  --date YYYY-MM-DD    the day for the model (default: today, UTC); the model
                       covers 2025.0 to 2030.0

Catalogue (default: today's satellites, from the DVB-S scan tables of the
package dtv-scan-tables in /usr/share/dvb/dvb-s, one row per orbital position
with the transponders listed there and their polarisations H, V, L, R):
  --scan-tables FOLDER another folder of DVB-S scan tables (NAME-19.2E files)
  --band c|ku|both     the satellite tool's built-in catalogue instead
  --satellites FILE    your own catalogue: a CSV file with the header
                       name,longitude (longitudes like 19.2E, 97W or -97) and,
                       if you like, polarisation_offset: degrees the
                       satellite's polarisation plane is turned from the
                       earth's axis, in the skew's sense; the skew shown is
                       then the geometric one plus the offset
  --satellite LON[=NAME]
                       add one satellite (repeatable)
  --visible            list only the satellites above the horizon
  --min-elevation DEG  list only the satellites at least this high (-90..90)
  --sort azimuth|elevation|longitude
                       order the rows by true azimuth, by elevation (highest
                       first) or by orbital longitude (180W to 180E); without
                       it, the catalogue's own order (the scan tables' in
                       orbital order, west to east along the arc from the
                       site's antipode, so the arc it sees comes in one run);
                       the svg chart draws what is listed

Output:
  --format table|csv|json|svg
                       aligned columns (default), CSV, JSON, or an SVG sky chart
  --help               show this help and exit

Angles are in degrees. Azimuths run clockwise from north, 0 to 360; the magnetic
azimuth is the true azimuth less the east declination. LNB skew is the angle,
in the plane square to the look direction, from the site's vertical to the
satellite's vertical polarisation (parallel to the earth's axis), within
-90..90: positive means turn the LNB clockwise for a person behind the dish
looking toward the satellite.

Exit status: 0 when the angles were printed; 2 for a bad argument or input
(one line on standard error, nothing on standard output; a bad catalogue line
or scan table is named FILE:LINE); 1 when the installation's model files or
the default catalogue's scan tables are missing, or the output cannot be
written.
)";
}

}  // namespace zenola::angles
