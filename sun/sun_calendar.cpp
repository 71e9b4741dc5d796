// An iCalendar file (RFC 5545) for a calendar program to import: one event per outage, from
// its start to its end, and one per alignment at its moment. Each event's UID is made from
// the site, the satellite, the kind and the UTC day, so that importing a newer run's file
// updates the events rather than adding them twice. Lines end in CRLF and are folded at 75
// octets, never inside a UTF-8 character.
#include <cctype>
#include <cmath>

#include "field/number_text.h"
#include "field/utc_instant.h"
#include "sun/sun_command_line.h"
#include "sun/sun_report.h"

namespace zenola::sun {
namespace {

using namespace field;

constexpr std::size_t fold_octets = 75;

// A TEXT value: backslashes, semicolons, commas and line ends escaped.
std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ',') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

// A content line folded into lines of at most 75 octets, each ended by CRLF; a line after
// the first begins with a space.
std::string folded(std::string_view line) {
    std::string out;
    std::size_t room = fold_octets;
    while (line.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // within a character
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = fold_octets - 1;
    }
    out.append(line);
    return out + "\r\n";
}

// Letters and digits of a name, lower case, the rest as single dashes: a UID's part.
std::string uid_part(std::string_view text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) && u < 0x80) {
            out += static_cast<char>(std::tolower(u));
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "satellite" : out;
}

class SunCalendar : public SunReport {
public:
    explicit SunCalendar(OutputBuffer& out) : out_(out) {}

    void begin(const SunReportHeader& header) override {
        header_ = header;
        site_uid_ = hemisphere_text(header.site.latitude, 'N', 'S', 4) + "-" + hemisphere_text(header.site.longitude, 'E', 'W', 4);
        stamp_ = utc_basic_text(std::floor(header.made));
        line("BEGIN:VCALENDAR");
        line("VERSION:2.0");
        line("PRODID:-//ZENOLA//zenola sun//EN");
        line("CALSCALE:GREGORIAN");
        line("METHOD:PUBLISH");
        line("X-WR-CALNAME:" + escaped("Sun outages at " + site_text(header.site)));
        line("X-WR-CALDESC:" + escaped(std::string(outage_rule) + " " + sun_source));
    }

    void begin_satellite(const Satellite& satellite, const LookAngles&) override {
        satellite_ = satellite.name + " (" + longitude_text(satellite.longitude) + ")";
        satellite_uid_ = longitude_text(satellite.longitude) + "-" + uid_part(satellite.name);
        alignments_ = 0;
    }

    void outage(const SunOutage& o) override {
        // The event covers the whole window: its start rounded down, its end up.
        const double start = std::floor(o.start);
        const double end = std::max(std::ceil(o.end), start + 1);
        event("outage", o.peak, start, end, "Sun outage: " + satellite_,
              "Peak " + utc_text(o.peak) + ", least angle " + fixed_text(o.least_angle, 3) +
                  " degrees between the sun's centre and the satellite (limit " + fixed_text(o.limit, 3) + " degrees for a " +
                  fixed_text(header_.dish, 2) + " m dish at " + fixed_text(header_.frequency, 2) + " GHz). " + outage_rule);
    }

    void alignment(const SunAlignment& a) override {
        const bool sun = a.kind == AlignmentKind::sun;
        // The sun may cross one azimuth twice in a day (in the tropics): each has its number.
        event((sun ? "sun-" : "shadow-") + std::to_string(++alignments_), a.time, std::round(a.time), std::nullopt,
              (sun ? "Sun at the azimuth of " : "Sun opposite ") + satellite_,
              std::string(sun ? "Face the sun to face the satellite" : "A vertical stick's shadow points at the satellite") +
                  ": the sun at azimuth " + fixed_text(a.azimuth, 2) + " degrees, " + fixed_text(a.sun_elevation, 2) +
                  " degrees above the horizon.");
    }

    void end_satellite() override {}
    void end() override { line("END:VCALENDAR"); }

private:
    void line(std::string_view text) { out_.write(folded(text)); }

    void event(const std::string& kind, UtcSeconds day_of, double start, std::optional<double> end,
               const std::string& summary, const std::string& description) {
        line("BEGIN:VEVENT");
        line("UID:" + utc_basic_text(day_of).substr(0, 8) + "-" + kind + "-" + satellite_uid_ + "@" + site_uid_ +
             ".zenola-sun");
        line("DTSTAMP:" + stamp_);
        line("DTSTART:" + utc_basic_text(start));
        if (end) line("DTEND:" + utc_basic_text(*end));
        line("SUMMARY:" + escaped(summary));
        line("DESCRIPTION:" + escaped(description));
        line("TRANSP:TRANSPARENT");
        line("END:VEVENT");
    }

    OutputBuffer& out_;
    SunReportHeader header_;
    std::string site_uid_, stamp_, satellite_, satellite_uid_;
    int alignments_ = 0;
};

}  // namespace

std::unique_ptr<SunReport> make_sun_calendar(OutputBuffer& out) { return std::make_unique<SunCalendar>(out); }

}  // namespace zenola::sun
