// A header line, then one line per satellite, every number as the double it is.
#include "angles/angles_report.h"
#include "field/csv_cell.h"
#include "field/number_text.h"
#include "field/scan_tables.h"

namespace zenola::angles {

using namespace field;
namespace {

class CsvReport : public Report {
public:
    explicit CsvReport(OutputBuffer& out) : out_(out) {}

    // The skew's column names its sign: clockwise, seen from behind the dish. The
    // transponders and polarisations (H/V/L/R) are empty where the catalogue does not know
    // them; a catalogue of offsets adds the geometric skew and the offset last.
    void begin(const ReportHeader& header) override {
        offsets_ = header.offsets;
        out_.write(std::string("name,longitude,elevation,azimuth,magnetic_azimuth,skew_clockwise_behind_dish,visible,"
                               "transponders,polarisations") +
                   (offsets_ ? ",skew_geometric,polarisation_offset" : "") + "\n");
    }

    void row(const ReportRow& row) override {
        std::string polarisations;
        for (const auto& letter : polarisation_letters(row.satellite.polarisations)) {
            polarisations += (polarisations.empty() ? "" : "/") + letter;
        }
        std::string line = csv_text_cell(row.satellite.name) + "," + full_number(row.satellite.longitude) + "," +
                           full_number(row.angles.elevation) + "," + full_number(row.angles.azimuth) + "," +
                           full_number(row.magnetic_azimuth) + "," + full_number(row.skew) + "," +
                           (row.angles.visible() ? "true" : "false") + "," +
                           (row.satellite.transponders ? std::to_string(*row.satellite.transponders) : "") + "," +
                           polarisations;
        if (offsets_) {
            line += "," + full_number(row.angles.skew) + "," +
                    (row.satellite.polarisation_offset ? full_number(*row.satellite.polarisation_offset) : "");
        }
        out_.write(line + "\n");
    }

    void end() override {}

private:
    OutputBuffer& out_;
    bool offsets_ = false;
};

}  // namespace

std::unique_ptr<Report> make_csv_report(OutputBuffer& out) { return std::make_unique<CsvReport>(out); }

}  // namespace zenola::angles
