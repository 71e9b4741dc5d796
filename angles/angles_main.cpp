// zenola angles LAT LON [options]: the look angles from a site to geostationary satellites,
// one line per satellite, for scripts and for people. Everything that can be wrong with the
// arguments, the catalogue or the model's range is refused before anything is printed.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "angles/angles_command_line.h"
#include "angles/angles_report.h"
#include "field/calendar_date.h"
#include "field/chosen_catalogue.h"
#include "field/field_command.h"
#include "field/magnetic_declination.h"
#include "field/output_buffer.h"

namespace {

using namespace zenola::angles;
using namespace zenola::field;

// The system clock counts from 1970 in UTC, and floor drops the time of day: 23:30 UTC on 1 June
// gives 1 June, even where local clocks already show 2 June.
std::chrono::year_month_day today_utc() {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

std::string metres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// One decimal, so that 2030 is shown as 2030.0.
std::string year_text(double year) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", year);
    return text;
}

// The order matters: help needs no model, and the checks on height and date come before the output
// buffer exists, so a refusal leaves standard output empty.
int run(const std::vector<std::string>& arguments) {
    const Options options = read_command_line(arguments);
    if (options.help) {
        print_text(help_text());
        return 0;
    }

    // An optional lets the model be built inside the try block and still be used after it. The
    // code below dereferences it, so fail() must not return.
    std::optional<MagneticDeclination> model;
    try {
        model.emplace(model_folder());
    } catch (const ModelError& error) {
        fail(error.what());
    }
    const Site& site = options.site;
    // Applies even when --declination is given and the model's field is not used.
    if (site.height < model->lowest_height() || site.height > model->highest_height()) {
        refuse("--height: " + metres(site.height) + " m is outside the World Magnetic Model's range, " +
               metres(model->lowest_height()) + " to " + metres(model->highest_height()) + " m");
    }

    const auto date = options.date.value_or(today_utc());
    ReportHeader header;
    header.site = site;
    header.date = date_text(date);
    header.earth = options.earth;
    header.declination_given = options.declination.has_value();
    if (options.declination) {
        header.declination = *options.declination;
    } else {
        const double year = fractional_year(date);
        // Both end years are accepted. The check is made only when the model supplies the
        // declination, so with --declination the date is just printed in the header.
        if (year < model->first_year() || year > model->last_year()) {
            refuse("--date: " + header.date + " is outside the years of the World Magnetic Model 2025, " +
                   year_text(model->first_year()) + " to " + year_text(model->last_year()) +
                   "; give the declination with --declination");
        }
        header.declination = model->east_declination(year, site);
    }

    const ChosenCatalogue catalogue(options.catalogue);
    const LookAngleCalculator calculator(site, options.earth);
    // Reports write rows as they come, so the column width has to be known before the first one.
    header.name_width = catalogue.name_width(calculator);
    header.catalogue = catalogue.source();
    header.transponders = catalogue.has_transponders();
    header.offsets = catalogue.has_offsets();

    OutputBuffer out(stdout);
    const auto report = make_report(options.format, out);
    report->begin(header);
    catalogue.for_each_seen(calculator, [&](const Satellite& satellite, const LookAngles& angles) {
        // The row carries both values: `angles.skew` stays geometric, while this one is turned by
        // the satellite's offset, if it has one.
        const double skew =
            satellite.polarisation_offset ? skew_with_offset(angles.skew, *satellite.polarisation_offset) : angles.skew;
        report->row({satellite, angles, magnetic_azimuth(angles.azimuth, header.declination), skew});
    });
    // Must come before the flush: the svg report writes its whole picture here, and the JSON one
    // closes its document.
    report->end();
    out.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return run_field_command("zenola angles", argc, argv, run); }
