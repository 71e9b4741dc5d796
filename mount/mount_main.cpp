// zenola mount LAT LON [options]: the true and the best modified polar mount for a site,
// and for each satellite the turn of each, the error it leaves there and the motor
// formula's angle. Everything that can be wrong with the arguments or the catalogue is
// refused before anything is printed.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "field/chosen_catalogue.h"
#include "field/field_command.h"
#include "field/modified_mount_search.h"
#include "field/motor_formula.h"
#include "field/number_text.h"
#include "field/output_buffer.h"
#include "field/polar_mount.h"
#include "mount/mount_command_line.h"
#include "mount/mount_report.h"

namespace {

using namespace zenola::field;
using namespace zenola::mount;

// The svg chart's curves: this many steps across the served arc.
constexpr int chart_steps = 360;

std::string latitude_text(double latitude) { return hemisphere_text(latitude, 'N', 'S', 4); }

// A polar mount needs a nearer pole whose axis stands clear of the horizon, and an arc that
// does not lie nearly flat along the horizon.
void check_latitude(double latitude) {
    if (std::fabs(latitude) < least_mount_latitude) {
        refuse(latitude_text(latitude) + " is within " + fixed_text(least_mount_latitude, 1) +
               " degrees of the equator, where a polar mount's axis lies along the horizon and its pole "
               "is no nearer than the other: no useful polar mount there");
    }
    if (std::fabs(latitude) > greatest_mount_latitude) {
        refuse(latitude_text(latitude) + " is within " + fixed_text(90 - greatest_mount_latitude, 0) +
               " degrees of a pole, where the geostationary arc hardly rises above the horizon: no useful "
               "polar mount there");
    }
}

int run(const std::vector<std::string>& arguments) {
    const Options options = read_command_line(arguments);
    if (options.help) {
        print_text(help_text());
        return 0;
    }
    check_latitude(options.site.latitude);

    const PolarMountSite site(options.site);
    const double min_elevation = *options.catalogue.min_elevation;
    const auto arc = ServedArc::above(site, min_elevation);
    const double highest = site.elevation(site.meridian_longitude());
    if (!arc) {
        refuse("no point of the geostationary arc is " + fixed_text(min_elevation, 1) + " degrees above the horizon from " +
               latitude_text(options.site.latitude) + " (its highest point is at " + fixed_text(highest, 2) +
               " degrees): give a lower --min-elevation");
    }
    const ChosenCatalogue catalogue(options.catalogue);

    MountFigures figures;
    figures.site = options.site;
    figures.min_elevation = min_elevation;
    figures.pole = site.pole();
    figures.meridian = site.meridian_longitude();
    figures.half_width = arc->half_width();
    figures.highest_elevation = highest;
    figures.true_mount = site.true_mount();
    figures.true_error = arc->largest_error(figures.true_mount);
    figures.modified = arc->best_modified_mount();
    const LookAngleCalculator look(options.site, EarthModel::wgs84);
    figures.name_width = catalogue.name_width(look);
    figures.catalogue = catalogue.source();
    if (options.format == OutputFormat::svg) {
        for (int i = 0; i <= chart_steps; ++i) {
            const double longitude = arc->west_end() + 2 * arc->half_width() * i / chart_steps;
            figures.along_arc.push_back(
                {longitude, site.pointing(figures.true_mount, longitude), site.pointing(figures.modified.mount, longitude)});
        }
    }

    std::size_t in_catalogue = 0, listed = 0;
    catalogue.for_each([&](const Satellite&) { ++in_catalogue; });
    OutputBuffer out(stdout);
    const auto report = make_mount_report(options.format, out);
    report->begin(figures);
    catalogue.for_each_seen(look, [&](const Satellite& satellite, const LookAngles& angles) {
        ++listed;
        report->row({satellite, angles.elevation, site.pointing(figures.true_mount, satellite.longitude),
                     site.pointing(figures.modified.mount, satellite.longitude),
                     motor_formula_turn(options.site.latitude, options.site.longitude, satellite.longitude)});
    });
    report->end(in_catalogue > listed ? in_catalogue - listed : 0);
    out.flush();
    return 0;
}

}  // namespace

int main(int argc, char** argv) { return run_field_command("zenola mount", argc, argv, run); }
