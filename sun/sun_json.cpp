// One JSON object: the site, dish, frequency, beamwidth, period and rule, then the
// satellites in catalogue order, each with its outages (and with --align its alignments);
// every number as the double it is, every time in UTC to the millisecond. Each outage is
// written as it is found, so a century of them costs no memory.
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
    explicit SunJson(OutputBuffer& out) : out_(out), stream_(out) {}

    void begin(const SunReportHeader& header) override {
        align_ = header.align.has_value();
        Json head = Json::object();
        head["site"] = site_json(header.site);
        head["dish"] = header.dish;
        head["frequency"] = header.frequency;
        head["beamwidth"] = header.beamwidth;
        head["period"] = {{"from", date_text(header.from)}, {"to", date_text(header.to)}};
        head["rule"] = std::string(outage_rule);
        stream_.begin(head, "satellites");
    }

    // The satellite's element is opened here and closed by end_satellite(); its outages and
    // alignments go between, each list opened by its first member.
    void begin_satellite(const Satellite& satellite, const LookAngles&) override {
        out_.write(std::string(satellites_++ == 0 ? "\n  " : ",\n  ") + "{\"name\": " + json_text(satellite.name) +
                   ", \"longitude\": " + json_text(satellite.longitude) + ", \"outages\": [");
        outages_ = alignments_ = 0;
    }

    void outage(const SunOutage& o) override {
        out_.write(std::string(outages_++ == 0 ? "" : ", ") +
                   json_text({{"start", utc_text_milliseconds(o.start)},
                              {"peak", utc_text_milliseconds(o.peak)},
                              {"end", utc_text_milliseconds(o.end)},
                              {"least_angle", o.least_angle},
                              {"limit", o.limit}}));
    }

    void alignment(const SunAlignment& a) override {
        if (alignments_++ == 0) out_.write("], \"alignments\": [");
        else out_.write(", ");
        out_.write(json_text({{"time", utc_text_milliseconds(a.time)},
                              {"kind", alignment_kind_name(a.kind)},
                              {"azimuth", a.azimuth},
                              {"sun_elevation", a.sun_elevation}}));
    }

    void end_satellite() override {
        if (align_ && alignments_ == 0) out_.write("], \"alignments\": [");
        out_.write("]}");
    }

    void end() override { out_.write(satellites_ == 0 ? "]}\n" : "\n ]}\n"); }

private:
    OutputBuffer& out_;
    JsonStream stream_;  // the head and the opening of the satellites' list
    std::size_t satellites_ = 0;
    std::size_t outages_ = 0, alignments_ = 0;
    bool align_ = false;
};

}  // namespace

std::unique_ptr<SunReport> make_sun_json(OutputBuffer& out) { return std::make_unique<SunJson>(out); }

}  // namespace zenola::sun
