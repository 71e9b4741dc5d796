// One JSON object: the site, dish, frequency, beamwidth, period and rule, then the
// satellites in catalogue order, each with its outages (and with --align its alignments);
// every number as the double it is, every time in UTC to the millisecond.
#include "field/calendar_date.h"
#include "field/json_stream.h"
#include "field/utc_instant.h"
#include "sun/sun_command_line.h"
#include "sun/sun_report.h"

namespace zenola::sun {
namespace {

using namespace field;

class SunJson : public SunReport {
public:
    explicit SunJson(OutputBuffer& out) : stream_(out) {}

    void begin(const SunReportHeader& header) override {
        align_ = header.align.has_value();
        Json head = Json::object();
        head["site"] = {{"latitude", header.site.latitude}, {"longitude", header.site.longitude}, {"height", header.site.height}};
        head["dish"] = header.dish;
        head["frequency"] = header.frequency;
        head["beamwidth"] = header.beamwidth;
        head["period"] = {{"from", date_text(header.from)}, {"to", date_text(header.to)}};
        head["rule"] = std::string(outage_rule);
        stream_.begin(head, "satellites");
    }

    void begin_satellite(const Satellite& satellite, const LookAngles&) override {
        current_ = Json::object();
        current_["name"] = satellite.name;
        current_["longitude"] = satellite.longitude;
        current_["outages"] = Json::array();
        if (align_) current_["alignments"] = Json::array();
    }

    void outage(const SunOutage& o) override {
        current_["outages"].push_back({{"start", utc_text_milliseconds(o.start)},
                                       {"peak", utc_text_milliseconds(o.peak)},
                                       {"end", utc_text_milliseconds(o.end)},
                                       {"least_angle", o.least_angle},
                                       {"limit", o.limit}});
    }

    void alignment(const SunAlignment& a) override {
        current_["alignments"].push_back({{"time", utc_text_milliseconds(a.time)},
                                          {"kind", alignment_kind_name(a.kind)},
                                          {"azimuth", a.azimuth},
                                          {"sun_elevation", a.sun_elevation}});
    }

    void end_satellite() override { stream_.element(current_); }
    void end() override { stream_.end(); }

private:
    JsonStream stream_;
    Json current_;
    bool align_ = false;
};

}  // namespace

std::unique_ptr<SunReport> make_sun_json(OutputBuffer& out) { return std::make_unique<SunJson>(out); }

}  // namespace zenola::sun
