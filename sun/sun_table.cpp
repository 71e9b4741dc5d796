// Aligned columns for a person: the site, dish, rule, period and zone on top, then each
// satellite with its outages a line a day, times and days in the zone, and with --align the
// day's alignments.
#include <algorithm>
#include <cmath>

#include "field/calendar_date.h"
#include "field/number_text.h"
#include "sun/sun_command_line.h"
#include "sun/sun_report.h"

namespace zenola::sun {
namespace {

using namespace field;

// Words on lines of at most `width` characters.
std::string wrapped(std::string_view text, std::size_t width) {
    // `out` gathers the finished lines, each with its newline; `line` is the one still being
    // filled.
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last space find gives npos, which min turns into the text's length, so the
        // last word is taken whole.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // The 1 is the space before the word: at width 80 a line of 74 still takes a word of 5 (74
        // + 1 + 5 = 80), while one of 6 starts a new line. A word longer than the width stands
        // uncut on a line of its own, and the test for an empty line keeps a blank line from
        // appearing before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
        at = end + 1;
    }
    // The last line never meets the break in the loop, so it is added here.
    return out + line + "\n";
}

std::string two_digits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

std::string clock_text(const LocalTime& time) {
    return two_digits(time.hour) + ":" + two_digits(time.minute) + ":" + two_digits(time.second);
}

// A length of time in whole seconds: 7m27s, 45s, 1h02m03s.
std::string length_text(double seconds) {
    // Rounded before it is split, so 59.6 seconds carries over to 1m00s instead of showing as 60s.
    // For 3723 the parts are 3723 / 3600 = 1, 62 % 60 = 2 and 3723 % 60 = 3, which gives 1h02m03s.
    const long whole = std::lround(seconds);
    const long hours = whole / 3600, minutes = whole / 60 % 60, rest = whole % 60;
    if (hours > 0) return std::to_string(hours) + "h" + two_digits(static_cast<int>(minutes)) + "m" + two_digits(static_cast<int>(rest)) + "s";
    if (minutes > 0) return std::to_string(minutes) + "m" + two_digits(static_cast<int>(rest)) + "s";
    return std::to_string(rest) + "s";
}

std::string padded(const std::string& text, std::size_t width) {
    // Measured by shown_width rather than by bytes. Text as wide as the column or wider is
    // returned uncut and pushes the rest of its row to the right.
    const std::size_t shown = shown_width(text);
    return shown >= width ? text : text + std::string(width - shown, ' ');
}

// Writes each row as its call arrives and keeps only the header and, for the current satellite,
// its visibility and two counts. The counts decide when column headings and the "no sun outage"
// line are due, so begin comes first and each satellite's outages come before its alignments.
class SunTable : public SunReport {
public:
    explicit SunTable(OutputBuffer& out) : out_(out) {}

    void begin(const SunReportHeader& header) override {
        // Kept for the later rows, which need the zone and `align`. Only the pointer to the zone
        // is copied, so the zone must outlive the report, and it must not be null.
        header_ = header;
        out_.write("Sun outages" + std::string(header.align ? " and alignments" : "") + " from " + site_text(header.site) +
                   ", WGS84 earth\n");
        out_.write("Dish " + fixed_text(header.dish, 2) + " m at " + fixed_text(header.frequency, 2) +
                   " GHz: half-power beamwidth " + fixed_text(header.beamwidth, 3) + " degrees (70 lambda / D)\n");
        out_.write(wrapped(outage_rule, 80));
        out_.write(wrapped(sun_source, 80));
        if (!header.catalogue.empty()) out_.write(wrapped("Satellites: " + header.catalogue + ".", 80));
        out_.write("Period " + date_text(header.from) + " to " + date_text(header.to) + "; days and times in " +
                   header.zone->name() + "\n");
        if (header.align) {
            out_.write(wrapped("Alignments on " + date_text(*header.align) +
                                   ": sun, the sun at the satellite's azimuth (face the sun and you face the "
                                   "satellite); shadow, the sun opposite (a vertical stick's shadow points at it).",
                               80));
        }
    }

    void begin_satellite(const Satellite& satellite, const LookAngles& angles) override {
        visible_ = angles.visible();
        // Starting again from zero gives each satellite its own headings.
        outages_ = alignments_ = 0;
        out_.write("\n" + satellite.name + " (" + longitude_text(satellite.longitude) + "): elevation " +
                   fixed_text(angles.elevation, 2) + ", azimuth " + fixed_text(angles.azimuth, 2) + "\n");
        if (!visible_) out_.write("  below the horizon: no outages, no alignments\n");
    }

    void outage(const SunOutage& outage) override {
        // The headings wait for the first outage, so a satellite without one shows no empty table.
        if (outages_++ == 0) out_.write("  day         start     peak      end       zone   length    least  limit\n");
        const LocalTime start = header_.zone->local(outage.start), peak = header_.zone->local(outage.peak),
                        end = header_.zone->local(outage.end);
        // Day and zone are those of the peak, so an outage that runs past midnight is listed once,
        // under its peak's day. The length comes from the instants, not from the clock texts.
        out_.write("  " + date_text(peak.day) + "  " + clock_text(start) + "  " + clock_text(peak) + "  " + clock_text(end) +
                   "  " + padded(peak.abbreviation, 5) + "  " + padded(length_text(outage.end - outage.start), 8) + "  " +
                   fixed_text(outage.least_angle, 3) + "  " + fixed_text(outage.limit, 3) + "\n");
    }

    void alignment(const SunAlignment& alignment) override {
        // The first alignment is the last chance to say that there was no outage, above the
        // alignment headings. This must run before the next line raises the count.
        if (outages_ == 0 && alignments_ == 0) no_outages();
        if (alignments_++ == 0) out_.write("  time      zone   kind    sun azimuth  sun elevation\n");
        const LocalTime time = header_.zone->local(alignment.time);
        out_.write("  " + clock_text(time) + "  " + padded(time.abbreviation, 5) + "  " +
                   padded(alignment_kind_name(alignment.kind), 6) + "  " + padded(fixed_text(alignment.azimuth, 2), 11) +
                   "  " + fixed_text(alignment.sun_elevation, 2) + "\n");
    }

    void end_satellite() override {
        // begin_satellite has already written the line that rules out both.
        if (!visible_) return;
        // With an alignment counted, alignment() has already dealt with this line.
        if (outages_ == 0 && alignments_ == 0) no_outages();
        if (header_.align && alignments_ == 0) out_.write("  no alignment while the sun is above the horizon\n");
    }

    void end() override {}

private:
    void no_outages() {
        if (outages_ == 0) out_.write("  no sun outage in the period\n");
    }

    OutputBuffer& out_;
    SunReportHeader header_;
    bool visible_ = false;
    int outages_ = 0, alignments_ = 0;
};

}  // namespace

std::unique_ptr<SunReport> make_sun_table(OutputBuffer& out) { return std::make_unique<SunTable>(out); }

}  // namespace zenola::sun
