// One JSON object: the site, day, earth and declination, then the satellites in catalogue
// order, every number as the double it is.
#include "angles/report.h"

namespace zenola::angles {
namespace {

// Names hold no control characters (a catalogue refuses them), so only quotes and
// backslashes need escaping.
std::string json_string(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

class JsonReport : public Report {
public:
    explicit JsonReport(OutputBuffer& out) : out_(out) {}

    void begin(const ReportHeader& header) override {
        out_.write("{\"site\": {\"latitude\": " + full_number(header.site.latitude) +
                   ", \"longitude\": " + full_number(header.site.longitude) +
                   ", \"height\": " + full_number(header.site.height) + "},\n \"date\": \"" + header.date +
                   "\",\n \"earth\": \"" + (header.earth == EarthModel::wgs84 ? "wgs84" : "sphere") +
                   "\",\n \"declination\": {\"degrees\": " + full_number(header.declination) + ", \"source\": \"" +
                   (header.declination_given ? "given" : "WMM2025") + "\"},\n \"skew_convention\": " +
                   json_string(skew_convention) + ",\n \"satellites\": [");
    }

    void row(const ReportRow& row) override {
        out_.write(std::string(first_ ? "\n" : ",\n") + "  {\"name\": " + json_string(row.satellite.name) +
                   ", \"longitude\": " + full_number(row.satellite.longitude) +
                   ", \"elevation\": " + full_number(row.angles.elevation) +
                   ", \"azimuth\": " + full_number(row.angles.azimuth) +
                   ", \"magnetic_azimuth\": " + full_number(row.magnetic_azimuth) +
                   ", \"skew\": " + full_number(row.angles.skew) +
                   ", \"visible\": " + (row.angles.visible() ? "true" : "false") + "}");
        first_ = false;
    }

    void end() override { out_.write(first_ ? "]}\n" : "\n ]}\n"); }

private:
    OutputBuffer& out_;
    bool first_ = true;
};

}  // namespace

std::unique_ptr<Report> make_json_report(OutputBuffer& out) { return std::make_unique<JsonReport>(out); }

}  // namespace zenola::angles
