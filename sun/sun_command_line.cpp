/*
 * Turns the command line into one checked Options value and holds the long texts the command
 * prints. Each option is registered with a callback that converts its own value and, for most,
 * checks its range; reading the arguments then fills Options through those callbacks. Rules that
 * join several options wait until everything is read, since a callback sees only its own value.
 * The position is read last. Whatever is wrong goes to refuse(), and the code after each such call
 * counts on it not returning.
 */
#include "sun/sun_command_line.h"

#include <charconv>

#include "field/calendar_date.h"
#include "field/number_text.h"
#include "field/option_table.h"
#include "field/sun_outages.h"

namespace zenola::sun {

using namespace field;
using namespace std::chrono;

namespace {

// Looks at the year alone, both ends included: 2000-01-01 and 2100-12-31 pass, 2101-01-01 does
// not.
bool within_years(year_month_day day) {
    return day.year() >= year{first_year} && day.year() <= year{last_year};
}

// Built from the constants, so the refusals follow when the range changes; the help text has the
// range typed in and must be changed by hand.
std::string years_text() { return std::to_string(first_year) + " to " + std::to_string(last_year); }

// Shared by --from, --to and --align, with the option's spelling passed in for the refusal. A day
// that comes back lies within the years, so run() has to check only a year it takes from the
// clock.
year_month_day period_day(const char* name, const std::string& value) {
    const year_month_day day = date_option(name, value);
    if (!within_years(day)) refuse(std::string(name) + ": " + value + " is outside the years " + years_text());
    return day;
}

}  // namespace

// The CSV report writes this after a single "# ", so it must stay one line: a line break inside
// would leave its second half looking like data. The header's extern declaration gives the
// constant pointer external linkage, which the reports need to link to it. With the defaults,
// lambda is about 0.0256 m at 11.7 GHz, theta about 2.24 degrees for 0.8 m, r about 0.267 degrees,
// and the limit so about 1.39 degrees.
const char* const outage_rule =
    "Sun outage rule: the sun interferes while the angle between its centre and the satellite is at most "
    "theta/2 + r, theta = 70 lambda / D the dish's half-power beamwidth (lambda = c / f) and r the sun's apparent "
    "radius that day (959.63 arcseconds at 1 au). It is the common planning rule, not a prediction of the "
    "carrier-to-noise ratio.";

// Also one line, for the same reason; the calendar joins it to the rule with a space.
const char* const sun_source =
    "The sun: its apparent topocentric direction on WGS84 at the site's height from ERFA (the IAU's SOFA "
    "routines), without refraction; UT1 taken as UTC, TAI - UTC as 37 s after ERFA's leap-second table ends.";

// The callbacks hold references to the local options, so the table must be read before this
// function returns. Fields whose option is not given keep the defaults of Options.
Options read_command_line(const std::vector<std::string>& arguments) {
    Options options;
    OptionTable table("zenola sun");
    add_height_option(table, options.site);
    // --satellite alone asks about those satellites, not about them beside today's sky.
    options.catalogue.satellites_alone = true;
    add_catalogue_options(table, options.catalogue);
    // A format added to this list also needs a report that make_sun_report can build for it.
    add_format_option(table, options.format, {OutputFormat::table, OutputFormat::csv, OutputFormat::json, OutputFormat::ics});
    table.value("--year", [&](const std::string& value) {
        int year = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), year);
        // from_chars skips no spaces and takes no plus sign, and the end pointer shows whether it
        // used the whole text: "202x" stops at the x and is refused. The length check turns away
        // "27" and "02027", which would parse. "-100" has four characters and parses, so it falls
        // to the range check below.
        if (value.size() != 4 || error != std::errc() || end != value.data() + value.size()) {
            refuse("--year: " + quoted(value) + " is not a year written YYYY");
        }
        if (year < first_year || year > last_year) refuse("--year: " + value + " is outside the years " + years_text());
        options.year = year;
    });
    table.value("--from", [&](const std::string& value) { options.from = period_day("--from", value); });
    table.value("--to", [&](const std::string& value) { options.to = period_day("--to", value); });
    table.value("--align", [&](const std::string& value) { options.align = period_day("--align", value); });
    table.value("--dish", [&](const std::string& value) {
        options.dish = number_option("--dish", value, "metres");
        // Written as the negation of the accepted range so that a NaN, for which each comparison
        // is false, is refused too; testing for "at most 0 or above 100" would let it through.
        if (!(options.dish > 0 && options.dish <= 100)) {
            refuse("--dish: " + value + " m is not a dish's diameter: more than 0 and at most 100 m");
        }
    });
    table.value("--frequency", [&](const std::string& value) {
        options.frequency = number_option("--frequency", value, "GHz");
        // The same negated form, here with both ends accepted.
        if (!(options.frequency >= 1 && options.frequency <= 50)) {
            refuse("--frequency: " + value + " GHz is outside 1 to 50 GHz");
        }
    });
    // Kept as text; run() looks the zone up, and refuses a name that is not one.
    table.value("--tz", [&](const std::string& value) { options.zone = value; });

    const std::vector<std::string> positions = table.read(arguments);
    options.help = table.help();
    // Help is answered before the checks that follow, so it needs no position and does not mind
    // options that contradict each other. The rest of Options is then unchecked and must not be
    // used.
    if (options.help) return options;
    check_catalogue_options(options.catalogue);
    // --align is left out of this rule on purpose: it may stand beside either form of the period.
    if (options.year && (options.from || options.to)) refuse("--year: give either --year or --from and --to, not both");
    // True when exactly one of the two is given. Past this point a given --from means a given
    // --to, which the next check and run() rely on when they read both.
    if (options.from.has_value() != options.to.has_value()) {
        refuse(options.from ? "--from: needs --to as well" : "--to: needs --from as well");
    }
    // Equal days are allowed and make a period of one day.
    if (options.from && *options.from > *options.to) {
        refuse("--from: " + date_text(*options.from) + " is after --to " + date_text(*options.to));
    }
    // Needs dish and frequency together, so it cannot be done in either callback. A 0.5 m dish
    // passes its own check and so does 1 GHz, but with lambda about 0.3 m the beam is about 42
    // degrees, above the widest 40, and the pair is refused; 0.6 m gives about 35 and passes.
    const double beamwidth = half_power_beamwidth(options.dish, options.frequency);
    if (beamwidth > widest_beamwidth) {
        refuse("--dish: a " + fixed_text(options.dish, 2) + " m dish at " + fixed_text(options.frequency, 2) +
               " GHz has a beamwidth of " + fixed_text(beamwidth, 1) + " degrees by 70 lambda / D; the rule holds for " +
               "beams of at most " + fixed_text(widest_beamwidth, 0) + " degrees (a dish a few wavelengths across)");
    }
    // Comes last, so a faulty option is reported before a faulty position.
    read_site(positions, table.command(), options.site);
    return options;
}

// Defaults and limits are typed into this text, so a change to Options or to the checks above
// needs the same change here. The text starts right after the opening parenthesis to avoid an
// empty first line, and a closing parenthesis followed directly by a double quote would end the
// literal early.
const char* help_text() {
    return R"(usage: zenola sun LAT LON [options]

When the sun will blind the dish, and how to find the satellite without a
compass. Sun outages (the default): for each satellite above the horizon, every
day of the period on which the sun passes behind it as the site sees it, with
the start, peak and end, the length and the least angle between the sun's
centre and the satellite. With --align DATE: the moments of that day when the
sun stands at the satellite's true azimuth (face the sun and you face the
satellite), and when it stands opposite (a vertical stick's shadow then points
at the satellite), each only while the sun is above the horizon.

The rule: the sun interferes while the angle between its centre and the
satellite is at most theta/2 + r, where theta = 70 lambda / D is the dish's
half-power beamwidth in degrees (lambda = c / f, D the dish's diameter) and r
the sun's apparent radius that day (959.63 arcseconds at 1 au). It is the
common planning rule, not a prediction of the carrier-to-noise ratio: how much
the signal suffers depends on the dish, the LNB and the satellite's power.

Position:
  LAT LON              decimal degrees with a sign (-33.8688 151.2093), with a
                       hemisphere letter before or after (33.8688S, S33.8688,
                       151.2093E), or in degrees, minutes and seconds
                       (33d52'07.7"S, 33:52:07.7S). Longitude is east positive.
                       A negative number is a position, not an option.
  --height METRES      above the WGS84 ellipsoid (default 0)

Period and times:
  --year YYYY          the outages of that year (default: this year), 2000-2100
  --from YYYY-MM-DD --to YYYY-MM-DD
                       the outages of those days, both included
  --align YYYY-MM-DD   the alignments of that day (and its outages, unless a
                       period is given too)
  --tz ZONE            the zone the table's times are given in and whose days
                       make the period: an IANA name of the system's tzdata,
                       such as Europe/London (default: the system's zone)

Dish:
  --dish METRES        the dish's diameter, more than 0 and at most 100
                       (default 0.8)
  --frequency GHZ      the frequency received, 1 to 50 GHz (default 11.7)

Satellites (default: today's, one per orbital position of the DVB-S scan
tables of the package dtv-scan-tables in /usr/share/dvb/dvb-s):
  --satellite LON[=NAME]
                       this satellite (repeatable): given alone, only these;
                       with a catalogue option, added to that catalogue
  --scan-tables FOLDER another folder of DVB-S scan tables (NAME-19.2E files)
  --band c|ku|both     the satellite tool's built-in catalogue instead
  --satellites FILE    your own catalogue: a CSV file with the header
                       name,longitude (longitudes like 19.2E, 97W or -97)
  --visible            list only the satellites above the horizon
  --min-elevation DEG  list only the satellites at least this high
  --sort azimuth|elevation|longitude
                       order the satellites; without it, the catalogue's order
  Satellites below the horizon are listed without outages or alignments.

Output:
  --format table|csv|json|ics
                       aligned columns with times in the zone (default); CSV
                       or JSON with times in UTC (ISO 8601 with Z); or an
                       iCalendar file (RFC 5545) with one event per outage (and
                       per alignment) for a calendar program to import
  --help               show this help and exit

The sun's position is its apparent topocentric direction on WGS84 at the site's
height (precession, nutation, aberration; no refraction, as the satellite's
direction has none), from ERFA, the IAU's SOFA routines. UT1 is taken as UTC:
they differ by under a second, 0.004 degrees of the sun's path at most. For a
year after ERFA's leap-second table ends, TAI - UTC is taken as it stands after
the last leap second (37 s since 2017): should one be added, a time is a second
off at most. Times are found to within a second of the rule's instant.

Exit status: 0 when the report was printed; 2 for a bad argument or input
(one line on standard error, nothing on standard output; a bad catalogue
line is named FILE:LINE); 1 when the run cannot be done (the output cannot
be written, the scan tables of the default catalogue are missing).
)";
}

}  // namespace zenola::sun
