/*
 * Turns the arguments into options or one line of error text. The arguments are walked once:
 * positions are set aside, and each option that takes a value goes to read_option, which writes
 * straight into the options; the first fault ends the walk. Checks that need the whole line
 * follow, with help first, then options that exclude each other, then the two positions. On an
 * error the options may be partly filled, so a caller must look at the error first.
 */
#include "angles/command_line.h"

#include <map>

#include "angles/calendar_date.h"
#include "angles/position.h"

namespace zenola::angles {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// A text beginning with a minus is a position when a digit or point follows it.
bool looks_like_option(const std::string& argument) {
    // A lone "-" is too short for an option and counts as a position, as "-33.8" and "-.5" do,
    // while "-S33" counts as an option.
    if (argument.size() < 2 || argument[0] != '-') return false;
    const char next = argument[1];
    return !(next == '.' || (next >= '0' && next <= '9'));
}

// Looks the text up among the choices. A miss leaves the target untouched and lists the names in
// the map's sorted order, so --band x ends in "is not one of both, c, ku".
template <typename Value>
bool choose(const std::map<std::string, Value>& choices, const std::string& name, const std::string& text,
            Value& out, std::string& error) {
    const auto found = choices.find(text);
    if (found != choices.end()) {
        out = found->second;
        return true;
    }
    std::string names;
    for (const auto& [choice, value] : choices) names += (names.empty() ? "" : ", ") + choice;
    error = name + ": " + quoted(text) + " is not one of " + names;
    return false;
}

// Reads the value of one option into the options; false with `error` set when it is wrong.
bool read_option(const std::string& name, const std::string& value, Options& options, std::string& error) {
    if (name == "--height") {
        const Reading reading = read_number(value, "metres");
        // The comma operator sets the error and then yields false, so one statement both reports
        // and refuses.
        if (!reading.ok()) return error = name + ": " + reading.error, false;
        options.site.height = reading.value;
    } else if (name == "--earth") {
        return choose<EarthModel>({{"wgs84", EarthModel::wgs84}, {"sphere", EarthModel::sphere}}, name, value,
                                  options.earth, error);
    } else if (name == "--declination") {
        const Reading reading = read_declination(value);
        if (!reading.ok()) return error = "declination: " + reading.error, false;
        options.declination = reading.value;
    } else if (name == "--date") {
        const auto date = read_date(value);
        if (!date) return error = name + ": " + quoted(value) + " is not a day written YYYY-MM-DD", false;
        options.date = date;
    } else if (name == "--band") {
        // The choice goes through a local because options.band must stay empty until --band is
        // given; the clash with --satellites is found by that.
        Band band{};
        if (!choose<Band>({{"c", Band::c}, {"ku", Band::ku}, {"both", Band::both}}, name, value, band, error)) return false;
        options.band = band;
    } else if (name == "--satellites") {
        options.catalogue_file = value;
    } else if (name == "--satellite") {
        CsvRow row = read_satellite_option(value);
        if (!row.error.empty()) return error = name + ": " + quoted(value) + ": " + row.error, false;
        // Repeating --satellite adds to the list, whereas repeating another option replaces its
        // earlier value.
        options.added.push_back(std::move(row.satellite));
    } else if (name == "--format") {
        return choose<Format>({{"table", Format::table}, {"csv", Format::csv}, {"json", Format::json}, {"svg", Format::svg}},
                              name, value, options.format, error);
    }
    return true;
}

// Must name the same options as read_option. One listed only here would be accepted and its value
// dropped, since read_option returns true for a name it does not know; one handled only there
// would be refused as unknown.
bool takes_value(const std::string& name) {
    return name == "--height" || name == "--earth" || name == "--declination" || name == "--date" ||
           name == "--band" || name == "--satellites" || name == "--satellite" || name == "--format";
}

}  // namespace

CommandLine read_command_line(const std::vector<std::string>& arguments) {
    CommandLine line;
    Options& options = line.options;
    std::vector<std::string> positions;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_ended || !looks_like_option(argument)) {
            positions.push_back(argument);
            continue;
        }
        // From here on everything is a position, even a text that looks like an option.
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        // The walk goes on after --help, so a bad option later in the line is still reported.
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        // Cut at the first "=", so --satellite=19.2E=ASTRA gives the name --satellite and the
        // value 19.2E=ASTRA. Without an "=" the whole argument is the name.
        const auto equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        if (!takes_value(name)) {
            line.error = "unknown option " + name + " (zenola angles --help lists them)";
            return line;
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Takes the next argument whatever it looks like and steps past it, so the value in
            // --declination -4.5 does not end up among the positions.
            value = arguments[++i];
        } else {
            line.error = name + " needs a value";
            return line;
        }
        if (!read_option(name, value, options, line.error)) return line;
    }
    // Comes before the checks below, so that --help needs no latitude and longitude.
    if (options.help) return line;
    // Both are empty unless given, so the default of both bands does not clash with a file.
    if (options.band && options.catalogue_file) {
        line.error = "--band: chooses from the built-in catalogue, not from a --satellites file";
        return line;
    }
    // The count is settled before positions[0] and positions[1] are read below.
    if (positions.size() < 2) {
        line.error = positions.empty() ? "the site's latitude and longitude are missing (zenola angles LAT LON)"
                                       : "longitude: missing (zenola angles LAT LON)";
        return line;
    }
    if (positions.size() > 2) {
        line.error = "unexpected argument " + quoted(positions[2]) + " after the latitude and longitude";
        return line;
    }
    // The first position is the latitude and the second the longitude, wherever options stand
    // between them. The site is filled only once both have been read without fault.
    const Reading latitude = read_latitude(positions[0]);
    if (!latitude.ok()) return line.error = "latitude: " + latitude.error, line;
    const Reading longitude = read_longitude(positions[1]);
    if (!longitude.ok()) return line.error = "longitude: " + longitude.error, line;
    options.site.latitude = latitude.value;
    options.site.longitude = longitude.value;
    return line;
}

// A raw string, so line breaks and blanks reach the user exactly as they stand here. Nothing ties
// the text to the option tables above: a new option, choice or default has to be written in by
// hand. The pointer is to a literal, which lasts as long as the program and must not be freed.
const char* help_text() {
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
  --band c|ku|both     which of the built-in catalogue (default both)
  --satellites FILE    your own catalogue: a CSV file with the header
                       name,longitude (longitudes like 19.2E, 97W or -97)
  --satellite LON[=NAME]
                       add one satellite (repeatable)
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
(one line on standard error, nothing on standard output; a bad catalogue
line is named FILE:LINE); 1 when the installation's model files are missing
or the output cannot be written.
)";
}

}  // namespace zenola::angles
