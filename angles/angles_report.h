// The four ways `zenola angles` prints its angles (table, csv, json, svg), each fed the
// site's header first, then one row per satellite listed, then told the end. Rows are
// written as they come, so a catalogue of any length streams through in constant memory
// (the svg chart alone keeps its visible satellites, to place their labels).
#pragma once

#include <memory>
#include <string>

#include "field/output_buffer.h"
#include "field/output_format.h"
#include "field/satellite.h"
#include "field/wgs84_look_angles.h"

namespace zenola::angles {

struct ReportHeader {
    field::Site site;
    std::string date;                // YYYY-MM-DD
    field::EarthModel earth = field::EarthModel::wgs84;
    double declination = 0;          // degrees east
    bool declination_given = false;  // --declination, else the model's
    std::size_t name_width = 0;      // the longest name's length, for aligned columns
    std::string catalogue;           // what the rows come from, in words
    bool transponders = false;       // rows carry transponders and polarisations (scan tables)
    bool offsets = false;            // the catalogue gives polarisation offsets
};

struct ReportRow {
    const field::Satellite& satellite;
    field::LookAngles angles;  // its skew the geometric one
    double magnetic_azimuth = 0;
    double skew = 0;           // the skew to set: the geometric one plus the satellite's offset
};

class Report {
public:
    virtual ~Report() = default;
    virtual void begin(const ReportHeader& header) = 0;
    virtual void row(const ReportRow& row) = 0;
    virtual void end() = 0;
};

std::unique_ptr<Report> make_report(field::OutputFormat format, field::OutputBuffer& out);

// The convention of the skew's sign, as every output's header states it.
inline constexpr const char* skew_convention =
    "LNB skew: degrees from the site's vertical to the satellite's vertical polarisation, in the plane "
    "square to the look direction; positive means turn the LNB clockwise for a person behind the dish "
    "looking toward the satellite";

std::unique_ptr<Report> make_table_report(field::OutputBuffer& out);
std::unique_ptr<Report> make_csv_report(field::OutputBuffer& out);
std::unique_ptr<Report> make_json_report(field::OutputBuffer& out);
std::unique_ptr<Report> make_svg_report(field::OutputBuffer& out);

}  // namespace zenola::angles
