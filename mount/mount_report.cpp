/*
 * Chooses the report writer for an output format, and turns offsets from the meridian into orbital
 * longitudes ready for printing.
 */
#include "mount/mount_report.h"

#include <algorithm>
#include <cmath>

namespace zenola::mount {

std::unique_ptr<MountReport> make_mount_report(field::OutputFormat format, field::OutputBuffer& out) {
    switch (format) {
        case field::OutputFormat::csv: return make_mount_csv(out);
        case field::OutputFormat::json: return make_mount_json(out);
        case field::OutputFormat::svg: return make_mount_chart(out);
        case field::OutputFormat::table:
        case field::OutputFormat::ics: break;
    }
    return make_mount_table(out);
}

double folded_longitude(double degrees_east) {
    const double folded = std::remainder(degrees_east, 360.0);
    // remainder can give either end of -180..180, so -180 is written as 180 to give that longitude
    // one value.
    return folded == -180 ? 180 : folded + 0.0;  // + 0.0 turns a negative zero positive
}

std::vector<double> error_longitudes(double meridian, const field::ArcError& error) {
    std::vector<double> offsets;
    for (double offset : error.offsets) {
        offsets.push_back(offset);
        // A zero offset is the meridian itself; mirroring it would list it twice.
        if (offset > 0) offsets.push_back(-offset);
    }
    // Sorted before folding, so the order stays west to east across the 180 line: meridian 179
    // with offsets -3 and 3 gives 176, then -178.
    std::sort(offsets.begin(), offsets.end());
    std::vector<double> longitudes;
    for (double offset : offsets) longitudes.push_back(folded_longitude(meridian + offset));
    return longitudes;
}

const char* pole_name(field::Pole pole) { return pole == field::Pole::north ? "north" : "south"; }

}  // namespace zenola::mount
