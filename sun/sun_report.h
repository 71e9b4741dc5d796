// The four ways the command prints its findings (table, csv, json, ics), each fed the
// header first, then for each satellite in catalogue order its outages and alignments as
// they are found, then told the end. Every finding is written as it comes, so a catalogue
// of any length and a period of any span stream through in constant memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "field/output_buffer.h"
#include "field/output_format.h"
#include "field/satellite.h"
#include "field/sun_alignments.h"
#include "field/sun_outages.h"
#include "field/wgs84_look_angles.h"
#include "sun/local_time_zone.h"

namespace zenola::sun {

struct SunReportHeader {
    field::Site site;
    double dish = 0;        // metres
    double frequency = 0;   // GHz
    double beamwidth = 0;   // degrees
    std::chrono::year_month_day from, to;  // the period's local days, both included
    std::optional<std::chrono::year_month_day> align;
    const LocalTimeZone* zone = nullptr;
    std::size_t name_width = 0;  // the longest name's shown width
    std::string catalogue;       // what the satellites come from
    field::UtcSeconds made = 0;  // when the report is made (a calendar's stamp)
};

class SunReport {
public:
    virtual ~SunReport() = default;
    virtual void begin(const SunReportHeader& header) = 0;
    virtual void begin_satellite(const field::Satellite& satellite, const field::LookAngles& angles) = 0;
    virtual void outage(const field::SunOutage& outage) = 0;
    virtual void alignment(const field::SunAlignment& alignment) = 0;
    virtual void end_satellite() = 0;
    virtual void end() = 0;
};

std::unique_ptr<SunReport> make_sun_report(field::OutputFormat format, field::OutputBuffer& out);

std::unique_ptr<SunReport> make_sun_table(field::OutputBuffer& out);
std::unique_ptr<SunReport> make_sun_csv(field::OutputBuffer& out);
std::unique_ptr<SunReport> make_sun_json(field::OutputBuffer& out);
std::unique_ptr<SunReport> make_sun_calendar(field::OutputBuffer& out);

// "sun" or "shadow", as csv and json name an alignment.
const char* alignment_kind_name(field::AlignmentKind kind);

// The site as the headers name it: 51.5000N 0.1300W, height 0 m.
std::string site_text(const field::Site& site);

}  // namespace zenola::sun
