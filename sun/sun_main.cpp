// zenola sun LAT LON [options]: when the sun will blind the dish (sun outages over a period)
// and when it stands at a satellite's azimuth (--align), for scripts and for people.
// Everything that can be wrong with the arguments, the zone or the catalogue is refused
// before anything is printed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "field/calendar_date.h"
#include "field/chosen_catalogue.h"
#include "field/field_command.h"
#include "field/output_buffer.h"
#include "field/sun_alignments.h"
#include "field/sun_direction.h"
#include "field/sun_outages.h"
#include "sun/local_time_zone.h"
#include "sun/sun_command_line.h"
#include "sun/sun_report.h"

namespace {

using namespace zenola::field;
using namespace zenola::sun;
using namespace std::chrono;

// UTC seconds since 1970, with the fraction kept.
UtcSeconds now() { return duration<double>(system_clock::now().time_since_epoch()).count(); }

// The time a calendar's events are stamped with: now, or SOURCE_DATE_EPOCH where a
// reproducible file is wanted.
UtcSeconds stamp_time() {
    // An empty variable counts as unset.
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        // The whole text must be a number that is not negative: "1700000000" is taken, while
        // "1700000000x" and "-5" fall back to the clock.
        if (*end == '\0' && seconds >= 0) return static_cast<UtcSeconds>(seconds);
    }
    return now();
}

// Going through sys_days carries over month and year ends: 2027-12-31 gives 2028-01-01. It steps a
// calendar day, not 24 hours.
year_month_day next_day(year_month_day day) { return year_month_day(sys_days(day) + days{1}); }

// The zone, the period and the catalogue are settled before the report begins, so a refusal leaves
// standard output empty.
int run(const std::vector<std::string>& arguments) {
    const Options options = read_command_line(arguments);
    if (options.help) {
        print_text(help_text());
        return 0;
    }

    std::string fault;
    const auto zone = options.zone ? LocalTimeZone::named(*options.zone, fault) : LocalTimeZone::system(fault);
    // Only a zone given by the option is blamed on --tz.
    if (!zone) refuse(options.zone ? "--tz: " + fault : fault);
    // Must come before the day_start and local calls below.
    zone->use();

    SunReportHeader header;
    header.site = options.site;
    header.dish = options.dish;
    header.frequency = options.frequency;
    header.beamwidth = half_power_beamwidth(options.dish, options.frequency);
    header.align = options.align;
    // Borrowed, not owned: zone is declared before the report and so outlives it.
    header.zone = &*zone;
    header.made = stamp_time();
    if (options.from) {
        header.from = *options.from;
        header.to = *options.to;
    } else if (options.year || !options.align) {
        // A given year was checked when read, so the refusal below can only concern the clock's
        // year.
        const year y{options.year.value_or(static_cast<int>(zone->local(now()).day.year()))};
        if (y < year{first_year} || y > year{last_year}) {
            refuse("this year is outside the years " + std::to_string(first_year) + " to " + std::to_string(last_year) +
                   "; give --year");
        }
        header.from = y / January / 1;
        header.to = y / December / 31;
    } else {
        // --align alone: that day is also the outage period.
        header.from = header.to = *options.align;
    }
    // The end is the start of the day after the last, so the last day counts in full, even at 23
    // or 25 hours.
    const UtcSeconds from = zone->day_start(header.from), to = zone->day_start(next_day(header.to));

    const ChosenCatalogue catalogue(options.catalogue);
    header.name_width = catalogue.name_width();
    header.catalogue = catalogue.source();

    OutputBuffer out(stdout);
    const auto report = make_sun_report(options.format, out);
    report->begin(header);
    SunDirection sun(options.site);
    catalogue.for_each_seen(LookAngleCalculator(options.site, EarthModel::wgs84),
                            [&](const Satellite& satellite, const LookAngles& angles) {
        report->begin_satellite(satellite, angles);
        // Satellites below the horizon are still begun and ended, so they appear with nothing
        // found.
        if (angles.visible()) {
            const Vector3 direction = sun.from_horizon(angles.elevation, angles.azimuth);
            // Outages must all come before alignments: the JSON report closes its outage list at
            // the first alignment.
            find_sun_outages(sun, direction, header.beamwidth, from, to, [&](const SunOutage& o) { report->outage(o); });
            if (options.align) {
                // The alignment day has its own bounds and may lie outside the period.
                find_sun_alignments(sun, angles.azimuth, zone->day_start(*options.align),
                                    zone->day_start(next_day(*options.align)),
                                    [&](const SunAlignment& a) { report->alignment(a); });
            }
        }
        report->end_satellite();
    });
    report->end();
    // Status 0 is returned only once the flush has come back.
    out.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return run_field_command("zenola sun", argc, argv, run); }
