// The four ways `zenola mount` prints its figures (table, csv, json, svg): each is fed the
// mounts first, then one row per satellite listed, then told the end. Rows are written as
// they come (the svg chart alone keeps them, to place their labels).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "field/modified_mount_search.h"
#include "field/output_buffer.h"
#include "field/output_format.h"
#include "field/polar_mount.h"
#include "field/satellite.h"
#include "field/wgs84_look_angles.h"

namespace zenola::mount {

// Both mounts at one orbital longitude of the served arc.
struct ArcPoint {
    double longitude = 0;  // degrees east
    field::MountPointing true_mount, modified_mount;
};

struct MountFigures {
    field::Site site;
    double min_elevation = 0;
    field::Pole pole = field::Pole::north;
    double meridian = 0;               // the arc's highest point, degrees east
    double half_width = 0;             // degrees of longitude from it to either end of the served arc
    double highest_elevation = 0;      // of the arc, at the meridian
    field::PolarMount true_mount;
    field::ArcError true_error;
    field::ModifiedMount modified;
    std::size_t name_width = 0;        // the longest listed name's width, for aligned columns
    std::string catalogue;             // what the satellites come from, for the table's header
    std::vector<ArcPoint> along_arc;   // west to east over the served arc (for the svg chart)
};

struct MountRow {
    const field::Satellite& satellite;
    double elevation = 0;
    field::MountPointing true_mount, modified_mount;
    double motor_formula_turn = 0;
};

class MountReport {
public:
    virtual ~MountReport() = default;
    virtual void begin(const MountFigures& figures) = 0;
    virtual void row(const MountRow& row) = 0;
    // `lower` is how many satellites of the catalogue were left out as lower than the
    // served arc's least elevation.
    virtual void end(std::size_t lower) = 0;
};

std::unique_ptr<MountReport> make_mount_report(field::OutputFormat format, field::OutputBuffer& out);

std::unique_ptr<MountReport> make_mount_table(field::OutputBuffer& out);
std::unique_ptr<MountReport> make_mount_csv(field::OutputBuffer& out);
std::unique_ptr<MountReport> make_mount_json(field::OutputBuffer& out);
std::unique_ptr<MountReport> make_mount_chart(field::OutputBuffer& out);

// An orbital longitude brought into -180..180 (180 itself stays 180).
double folded_longitude(double degrees_east);

// The longitudes where a largest error falls, west to east: each offset east of the
// meridian, and as far west of it.
std::vector<double> error_longitudes(double meridian, const field::ArcError& error);

// "north" or "south".
const char* pole_name(field::Pole pole);

}  // namespace zenola::mount
