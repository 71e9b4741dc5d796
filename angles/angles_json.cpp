// One JSON object: the site, day, earth and declination, then the satellites in the order
// listed, every number as the double it is. A row's transponders are null and its
// polarisations empty where the catalogue does not know them (not from scan tables); with
// a catalogue of polarisation offsets, each row also gives the geometric skew and its offset
// (null where its cell is empty).
#include "angles/angles_report.h"
#include "field/json_stream.h"
#include "field/scan_tables.h"

namespace zenola::angles {
namespace {

using field::Json;

class JsonReport : public Report {
public:
    explicit JsonReport(field::OutputBuffer& out) : stream_(out) {}

    void begin(const ReportHeader& header) override {
        offsets_ = header.offsets;
        Json head;
        head["site"] = field::site_json(header.site);
        head["date"] = header.date;
        head["earth"] = header.earth == field::EarthModel::wgs84 ? "wgs84" : "sphere";
        head["declination"] = {{"degrees", header.declination}, {"source", header.declination_given ? "given" : "WMM2025"}};
        head["skew_convention"] = skew_convention;
        stream_.begin(head, "satellites");
    }

    void row(const ReportRow& row) override {
        Json satellite;
        satellite["name"] = row.satellite.name;
        satellite["longitude"] = row.satellite.longitude;
        satellite["elevation"] = row.angles.elevation;
        satellite["azimuth"] = row.angles.azimuth;
        satellite["magnetic_azimuth"] = row.magnetic_azimuth;
        satellite["skew"] = row.skew;
        if (offsets_) {
            satellite["skew_geometric"] = row.angles.skew;
            satellite["polarisation_offset"] = row.satellite.polarisation_offset ? Json(*row.satellite.polarisation_offset) : Json();
        }
        satellite["visible"] = row.angles.visible();
        satellite["transponders"] = row.satellite.transponders ? Json(*row.satellite.transponders) : Json();
        satellite["polarisations"] = field::polarisation_letters(row.satellite.polarisations);
        stream_.element(satellite);
    }

    void end() override { stream_.end(); }

private:
    field::JsonStream stream_;
    bool offsets_ = false;
};

}  // namespace

std::unique_ptr<Report> make_json_report(field::OutputBuffer& out) { return std::make_unique<JsonReport>(out); }

}  // namespace zenola::angles
