// A header line, then one line per satellite, every number as the double it is.
#include "angles/angles_report.h"
#include "field/number_text.h"

namespace zenola::angles {

using namespace field;
namespace {

// A field as spreadsheets read it: quoted when it holds a comma, a quote or a blank at an end.
std::string csv_field(const std::string& text) {
    const bool quote = text.find_first_of(",\"\r\n") != std::string::npos ||
                       (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quote) return text;
    std::string field = "\"";
    for (char c : text) {
        if (c == '"') field += '"';
        field += c;
    }
    return field + "\"";
}

class CsvReport : public Report {
public:
    explicit CsvReport(OutputBuffer& out) : out_(out) {}

    // The skew's column names its sign: clockwise, seen from behind the dish.
    void begin(const ReportHeader&) override {
        out_.write("name,longitude,elevation,azimuth,magnetic_azimuth,skew_clockwise_behind_dish,visible\n");
    }

    void row(const ReportRow& row) override {
        out_.write(csv_field(row.satellite.name) + "," + full_number(row.satellite.longitude) + "," +
                   full_number(row.angles.elevation) + "," + full_number(row.angles.azimuth) + "," +
                   full_number(row.magnetic_azimuth) + "," + full_number(row.angles.skew) + "," +
                   (row.angles.visible() ? "true" : "false") + "\n");
    }

    void end() override {}

private:
    OutputBuffer& out_;
};

}  // namespace

std::unique_ptr<Report> make_csv_report(OutputBuffer& out) { return std::make_unique<CsvReport>(out); }

}  // namespace zenola::angles
