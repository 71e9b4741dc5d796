// The four ways the command prints its angles (table, csv, json, svg), each fed the site's
// header first, then one row per satellite in catalogue order, then told the end. Rows are
// written as they come, so a catalogue of any length streams through in constant memory
// (the svg chart alone keeps its visible satellites, to place their labels).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "angles/catalogue.h"
#include "angles/command_line.h"
#include "angles/look_angles.h"

namespace zenola::angles {

struct ReportHeader {
    Site site;
    std::string date;                // YYYY-MM-DD
    EarthModel earth = EarthModel::wgs84;
    double declination = 0;          // degrees east
    bool declination_given = false;  // --declination, else the model's
    std::size_t name_width = 0;      // the longest name's length, for aligned columns
};

struct ReportRow {
    const Satellite& satellite;
    LookAngles angles;
    double magnetic_azimuth = 0;
};

// Text gathered and handed to a stream in large pieces; a failed write is an error.
class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* stream) : stream_(stream) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    void write(std::string_view text) {
        text_.append(text);
        if (text_.size() >= flush_size) flush();
    }
    // Throws std::system_error when the stream takes less than it was given.
    void flush();

private:
    static constexpr std::size_t flush_size = 1 << 16;
    std::FILE* stream_;
    std::string text_;
};

class Report {
public:
    virtual ~Report() = default;
    virtual void begin(const ReportHeader& header) = 0;
    virtual void row(const ReportRow& row) = 0;
    virtual void end() = 0;
};

std::unique_ptr<Report> make_report(Format format, OutputBuffer& out);

// The value with `decimals` decimals; one that rounds to zero has no sign.
std::string fixed_text(double value, int decimals);

// The value's size with `decimals` decimals and the letter of its side (N or S, E or W);
// no letter on zero.
std::string hemisphere_text(double value, char positive, char negative, int decimals);

// The shortest text that reads back as the same double.
std::string full_number(double value);

// The convention of the skew's sign, as every output's header states it.
inline constexpr const char* skew_convention =
    "LNB skew: degrees from the site's vertical to the satellite's vertical polarisation, in the plane "
    "square to the look direction; positive means turn the LNB clockwise for a person behind the dish "
    "looking toward the satellite";

std::unique_ptr<Report> make_table_report(OutputBuffer& out);
std::unique_ptr<Report> make_csv_report(OutputBuffer& out);
std::unique_ptr<Report> make_json_report(OutputBuffer& out);
std::unique_ptr<Report> make_svg_report(OutputBuffer& out);

}  // namespace zenola::angles
