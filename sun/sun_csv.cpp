// One line per finding, every number as the double it is and every time in UTC (ISO 8601,
// to the millisecond): an outage gives its peak, start, end, length, least angle and limit;
// an alignment its time, the sun's azimuth and elevation. Lines beginning with # above the
// column names state the rule, the sun's source and the period.
#include "field/calendar_date.h"
#include "field/csv_cell.h"
#include "field/number_text.h"
#include "field/utc_instant.h"
#include "sun/sun_command_line.h"
#include "sun/sun_report.h"

namespace zenola::sun {
namespace {

using namespace field;

class SunCsv : public SunReport {
public:
    explicit SunCsv(OutputBuffer& out) : out_(out) {}

    void begin(const SunReportHeader& header) override {
        out_.write("# Sun outages from " + site_text(header.site) + "; dish " + full_number(header.dish) + " m at " +
                   full_number(header.frequency) + " GHz, beamwidth " + full_number(header.beamwidth) + " degrees\n");
        out_.write(std::string("# ") + outage_rule + "\n");
        out_.write(std::string("# ") + sun_source + "\n");
        if (!header.catalogue.empty()) out_.write("# Satellites: " + header.catalogue + "\n");
        out_.write("# Period " + date_text(header.from) + " to " + date_text(header.to) + " (local days of " +
                   header.zone->name() + "); times in UTC\n");
        out_.write("name,longitude,kind,time,start,end,seconds,least_angle,limit,azimuth,sun_elevation\n");
    }

    void begin_satellite(const Satellite& satellite, const LookAngles&) override {
        prefix_ = csv_text_cell(satellite.name) + "," + full_number(satellite.longitude) + ",";
    }

    void outage(const SunOutage& o) override {
        out_.write(prefix_ + "outage," + utc_text_milliseconds(o.peak) + "," + utc_text_milliseconds(o.start) + "," +
                   utc_text_milliseconds(o.end) + "," + full_number(o.end - o.start) + "," + full_number(o.least_angle) +
                   "," + full_number(o.limit) + ",,\n");
    }

    void alignment(const SunAlignment& a) override {
        out_.write(prefix_ + alignment_kind_name(a.kind) + "," + utc_text_milliseconds(a.time) + ",,,,,," +
                   full_number(a.azimuth) + "," + full_number(a.sun_elevation) + "\n");
    }

    void end_satellite() override {}
    void end() override {}

private:
    OutputBuffer& out_;
    std::string prefix_;
};

}  // namespace

std::unique_ptr<SunReport> make_sun_csv(OutputBuffer& out) { return std::make_unique<SunCsv>(out); }

}  // namespace zenola::sun
