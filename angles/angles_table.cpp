// Aligned columns for a person: the site, day, earth and declination on top, then a row per
// satellite, those below the horizon marked.
#include <algorithm>

#include "angles/angles_report.h"
#include "field/number_text.h"
#include "field/scan_tables.h"

namespace zenola::angles {

using namespace field;
namespace {

// Words on lines of at most `width` characters.
std::string wrapped(const std::string& text, std::size_t width) {
    // Fills each line greedily. With width 10, "one two three" gives "one two" (7), and adding
    // "three" would make 7 + 1 + 5 = 13, so it starts a new line. A word longer than the width
    // gets a line to itself, uncut.
    std::string out, line;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last blank, find() gives npos; min() turns that into the text's end, and `at`
        // then passes the size and stops the loop.
        const auto end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        at = end + 1;
    }
    // The last line is still in `line`, since the loop only moves a line out when a word no longer
    // fits. Empty text gives one empty line.
    return out + line + "\n";
}

// Right-aligns numbers: "33.87" in 9 places gets 4 blanks. Longer text is kept whole and pushes
// the rest of its row along instead of losing digits.
std::string padded_left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

class TableReport : public Report {
public:
    explicit TableReport(OutputBuffer& out) : out_(out) {}

    void begin(const ReportHeader& header) override {
        // At least 9, the length of the heading "satellite". Set before name() is first called, as
        // that pads to this width.
        name_width_ = std::max<std::size_t>(header.name_width, 9);
        out_.write("Look angles from " + hemisphere_text(header.site.latitude, 'N', 'S', 4) + " " +
                   hemisphere_text(header.site.longitude, 'E', 'W', 4) + ", height " + fixed_text(header.site.height, 0) +
                   " m, " + (header.earth == EarthModel::wgs84 ? "WGS84 earth" : "spherical earth (the satellite tool's)") +
                   "\n");
        out_.write("Date " + header.date + "; magnetic declination " + hemisphere_text(header.declination, 'E', 'W', 2) +
                   (header.declination_given ? " (given)" : " (WMM2025)") + "\n");
        out_.write(wrapped("Satellites: " + header.catalogue + ".", 80));
        out_.write(wrapped("Azimuths clockwise from true north; the magnetic azimuth is the true one less the declination.", 80));
        out_.write(wrapped(std::string(skew_convention) + ".", 80));
        if (header.offsets) {
            out_.write(wrapped("Polarisation offsets applied: the LNB skew is the geometric skew plus the offset the "
                               "catalogue gives for the satellite (its polarisation plane turned from the earth's axis, "
                               "in the skew's own sense).", 80));
        }
        transponders_ = header.transponders;
        // The headings fix the column widths that row() pads to: 9, 9, 7, 8 and 8, then 12 and 13
        // for the two optional columns. Change them together.
        out_.write("\n" + name("satellite") + "  longitude  elevation  azimuth  magnetic  LNB skew" +
                   (transponders_ ? "  transponders  polarisations" : "") + "\n");
    }

    void row(const ReportRow& row) override {
        std::string line = name(row.satellite.name) + "  " + padded_left(hemisphere_text(row.satellite.longitude, 'E', 'W', 1), 9) +
                           "  " + padded_left(fixed_text(row.angles.elevation, 2), 9) + "  " +
                           padded_left(fixed_text(row.angles.azimuth, 2), 7) + "  " + padded_left(fixed_text(row.magnetic_azimuth, 2), 8) +
                           "  " + padded_left(fixed_text(row.skew, 2), 8);
        if (transponders_) {
            std::string letters;
            for (const auto& letter : polarisation_letters(row.satellite.polarisations)) letters += (letters.empty() ? "" : "/") + letter;
            // Padding the letters to 13 keeps the horizon mark in one column: "H/V" gets 10
            // blanks. An unknown transponder count is left blank.
            line += "  " + padded_left(row.satellite.transponders ? std::to_string(*row.satellite.transponders) : "", 12) +
                    "  " + letters + std::string(letters.size() < 13 ? 13 - letters.size() : 0, ' ');
            // Nothing follows on a visible row, so its trailing blanks are cut off.
            if (row.angles.visible()) line.erase(line.find_last_not_of(' ') + 1);
        }
        if (!row.angles.visible()) line += "  below the horizon";
        out_.write(line + "\n");
    }

    void end() override {}

private:
    // Pads by shown width and not by size(), because an accented letter takes several bytes in
    // UTF-8 but one place on the terminal.
    std::string name(const std::string& text) const {
        const std::size_t width = shown_width(text);
        return width >= name_width_ ? text : text + std::string(name_width_ - width, ' ');
    }

    OutputBuffer& out_;
    std::size_t name_width_ = 0;
    bool transponders_ = false;
};

}  // namespace

std::unique_ptr<Report> make_table_report(OutputBuffer& out) { return std::make_unique<TableReport>(out); }

}  // namespace zenola::angles
