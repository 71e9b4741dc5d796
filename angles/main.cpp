// zenola angles LAT LON [options]: the look angles from a site to geostationary satellites,
// one line per satellite, for scripts and for people. Everything that can be wrong with the
// arguments, the catalogue file or the model's range is refused before anything is printed.
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "angles/calendar_date.h"
#include "angles/catalogue_file.h"
#include "angles/command_line.h"
#include "angles/magnetic_declination.h"
#include "angles/report.h"

namespace {

using namespace zenola::angles;

constexpr int bad_argument = 2;
constexpr int broken = 1;

struct Refusal {
    std::string line;
    int status;
};

// Throwing unwinds run, so its locals are destroyed before main prints the line and returns the
// status.
[[noreturn]] void refuse(const std::string& line, int status = bad_argument) { throw Refusal{line, status}; }

// The day is cut in UTC: at 20:00 in a zone five hours behind it, this already gives the next
// date.
std::chrono::year_month_day today_utc() {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

std::string metres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

std::string year_text(double year) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", year);
    return text;
}

// The order matters: arguments, model, height, date and catalogue file are checked before
// report->begin, so that a refusal on those grounds leaves standard output without a partial
// table. Help returns before the model is loaded and so works without its files.
int run(const std::vector<std::string>& arguments) {
    const CommandLine line = read_command_line(arguments);
    if (!line.error.empty()) refuse("zenola angles: " + line.error);
    const Options& options = line.options;
    if (options.help) {
        OutputBuffer out(stdout);
        out.write(help_text());
        out.flush();
        return 0;
    }

    // Loaded even when --declination is given, because the height check below takes its limits
    // from the model.
    std::optional<MagneticDeclination> model;
    try {
        model.emplace(model_folder());
    } catch (const ModelError& error) {
        refuse(std::string("zenola angles: ") + error.what(), broken);
    }
    const Site& site = options.site;
    if (site.height < model->lowest_height() || site.height > model->highest_height()) {
        refuse("zenola angles: --height: " + metres(site.height) + " m is outside the World Magnetic Model's range, " +
               metres(model->lowest_height()) + " to " + metres(model->highest_height()) + " m");
    }

    const auto date = options.date.value_or(today_utc());
    // The two zeros are placeholders: the declination is set just below, and the name width grows
    // as the satellites are gathered.
    ReportHeader header{site, date_text(date), options.earth, 0, options.declination.has_value(), 0};
    // A declination given by the user skips the year check, so dates outside the model's years can
    // still be used that way.
    if (options.declination) {
        header.declination = *options.declination;
    } else {
        const double year = fractional_year(date);
        if (year < model->first_year() || year > model->last_year()) {
            refuse("zenola angles: --date: " + header.date + " is outside the years of the World Magnetic Model 2025, " +
                   year_text(model->first_year()) + " to " + year_text(model->last_year()) +
                   "; give the declination with --declination");
        }
        header.declination = model->east_declination(year, site);
    }

    // A catalogue file replaces the built-in satellites; the added ones are printed after either
    // of them.
    const auto built_in = options.catalogue_file ? std::vector<Satellite>{}
                                                 : built_in_catalogue(options.band.value_or(Band::both));
    std::optional<CatalogueFile> file;
    // The width has to cover the names before begin receives the header, since rows are printed
    // one by one afterwards.
    for (const auto& satellite : built_in) header.name_width = std::max(header.name_width, shown_width(satellite.name));
    for (const auto& satellite : options.added) header.name_width = std::max(header.name_width, shown_width(satellite.name));
    if (options.catalogue_file) {
        file.emplace(*options.catalogue_file);
        // First of two passes over the file: this one looks for faults before any output, the
        // later for_each prints the rows.
        const std::string fault = file->check(header.name_width);
        if (!fault.empty()) refuse(fault);
    }

    OutputBuffer out(stdout);
    const auto report = make_report(options.format, out);
    const LookAngleCalculator calculator(site, options.earth);
    const auto print = [&](const Satellite& satellite) {
        const LookAngles angles = calculator.toward(satellite.longitude);
        // The calculator's azimuth is from true north; a true 10 degrees with a declination of
        // 12.8 east becomes 357.2 here.
        report->row({satellite, angles, magnetic_azimuth(angles.azimuth, header.declination)});
    };
    report->begin(header);
    for (const auto& satellite : built_in) print(satellite);
    if (file) {
        // A fault in this second pass, after a check that found none, means the content differs
        // between the two; part of the report may already have been handed to the buffer.
        const std::string fault = file->for_each(print);
        if (!fault.empty()) refuse(fault + " (the file changed while it was read)");
    }
    for (const auto& satellite : options.added) print(satellite);
    report->end();
    // Flushed explicitly inside run, so that a system_error thrown by a failed write reaches the
    // handler in main and changes the exit status.
    out.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "%s\n", refusal.line.c_str());
        return refusal.status;
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "zenola angles: the output cannot be written: %s\n", error.code().message().c_str());
        return broken;
    }
}
