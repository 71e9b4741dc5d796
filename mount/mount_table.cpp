// For a person: the site, the served arc and both mounts' settings on top, the motor
// formula named, then a row per satellite listed with each mount's turn and error and the
// formula's angle beside the exact turn.
#include <algorithm>
#include <string>

#include "field/motor_formula.h"
#include "field/number_text.h"
#include "mount/mount_report.h"

namespace zenola::mount {
namespace {

using field::fixed_text;
using field::hemisphere_text;

// Only the wrapped prose keeps to this width. A row is wider: at least 9 for the name, 22 for
// longitude and elevation with their gaps, and 60 for the six figures, 91 in all.
constexpr std::size_t page_width = 80;

// Words on lines of at most `width` characters, the first line begun with `first`, the
// others with `others`.
std::string wrapped(const std::string& text, std::size_t width, const std::string& first = "",
                    const std::string& others = "") {
    // empty says that no word has joined the line yet; the length of line cannot tell, since it
    // may already hold an indent.
    std::string out, line = first;
    bool empty = true;
    std::size_t at = 0;
    while (at < text.size()) {
        // After the last space find gives npos, which min turns into the end of the text, so at
        // then passes the end and the loop stops.
        const auto end = std::min(text.find(' ', at), text.size());
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        // Neighbouring spaces yield empty words; dropping them leaves one space between words.
        if (word.empty()) continue;
        // The 1 is the joining space. A word too long for the width is not cut: an empty line
        // takes it whole.
        if (!empty && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line = others;
            empty = true;
        }
        line += (empty ? "" : " ") + word;
        empty = false;
    }
    return out + line + "\n";
}

// Text wider than its column is returned whole, so a long figure pushes its row out of line but
// loses no digits.
std::string padded_left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string centred(const std::string& text, std::size_t width) {
    if (text.size() >= width) return text;
    // An odd space goes to the right: "error" in 18 gets 6 before it and 7 after.
    const std::size_t before = (width - text.size()) / 2;
    return std::string(before, ' ') + text + std::string(width - text.size() - before, ' ');
}

// Folding comes first because the ends of an arc may lie past the 180 line: 185 becomes -175
// before the hemisphere is chosen.
std::string longitude(double degrees_east, int decimals) {
    return hemisphere_text(folded_longitude(degrees_east), 'E', 'W', decimals);
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The test for the first item comes before the test for the last, so a single item gets no
        // "and".
        out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return out;
}

// The places of a largest error as text, west to east: offsets 0 and 30 about a meridian of 10
// give 20 west, 10 east and 40 east.
std::string where(double meridian, const field::ArcError& error) {
    std::vector<std::string> places;
    for (double at : error_longitudes(meridian, error)) places.push_back(longitude(at, 2));
    return listed(places);
}

// begin must come first: it stores the name width that row pads to and the least elevation that
// end prints. row counts what it writes, so that end can tell an empty table from a shortened one.
class MountTable : public MountReport {
public:
    explicit MountTable(field::OutputBuffer& out) : out_(out) {}

    void begin(const MountFigures& figures) override {
        // Copied before anything is written, because mount below reads the meridian from the copy
        // and end needs the least elevation after the rows.
        figures_ = figures;
        // 9 is the length of the heading "satellite", which must fit even when the names are all
        // shorter.
        name_width_ = std::max<std::size_t>(figures.name_width, 9);
        const double west = figures.meridian - figures.half_width, east = figures.meridian + figures.half_width;
        out_.write("Polar mount at " + hemisphere_text(figures.site.latitude, 'N', 'S', 4) + " " +
                   hemisphere_text(figures.site.longitude, 'E', 'W', 4) + ", height " +
                   fixed_text(figures.site.height, 0) + " m, WGS84 earth; angles in degrees\n");
        out_.write(wrapped("Satellites: " + figures.catalogue + ".", page_width));
        out_.write(wrapped(std::string("The axis lies in the site's meridian plane and rises toward the ") +
                               pole_name(figures.pole) + " pole. The mount serves the arc at least " +
                               fixed_text(figures.min_elevation, 1) + " degrees above the horizon, " + longitude(west, 2) +
                               " to " + longitude(east, 2) + "; its highest point, on the site's meridian, is " +
                               longitude(figures.meridian, 2) + " at " + fixed_text(figures.highest_elevation, 2) +
                               " degrees elevation. A turn is the mount's angle about its axis from that point, positive "
                               "toward the east; the error, the least angle over every turn between the dish and "
                               "the satellite.",
                           page_width) +
                   "\n");
        mount("true polar mount", figures.true_mount, figures.true_error);
        mount("modified mount", figures.modified.mount, figures.modified.error);
        out_.write("\n" + wrapped("Motor formula: " + std::string(field::motor_formula_name) +
                                      "; \"off by\" is its angle less the true mount's exact turn.",
                                  page_width) +
                   "\n");
        // Each pair of columns under its heading: two columns of 8 and the gap between them.
        std::string headings = name("") + std::string(24, ' ') + centred("turn, east +", 18) + "  " +
                               centred("error", 18) + "  " + centred("motor formula", 18);
        // The 24 spaces above span the longitude and elevation columns, 2 + 9 + 2 + 9, and the gap
        // of 2 after them. Centring leaves spaces at the end of the last heading, which are cut
        // here.
        headings.erase(headings.find_last_not_of(' ') + 1);
        out_.write(headings + "\n");
        // The spacing repeats that of row: gaps of 2, two columns of 9, then six of 8. A width
        // changed in one must be changed in the other.
        out_.write(name("satellite") + "  longitude  elevation      true  modified      true  modified      turn    off by\n");
    }

    // The last column is worked out from the unrounded turns, so its last digit can differ from
    // the difference of the two printed ones.
    void row(const MountRow& row) override {
        ++rows_;
        out_.write(name(row.satellite.name) + "  " + padded_left(longitude(row.satellite.longitude, 1), 9) + "  " +
                   padded_left(fixed_text(row.elevation, 2), 9) + "  " + padded_left(fixed_text(row.true_mount.turn, 3), 8) +
                   "  " + padded_left(fixed_text(row.modified_mount.turn, 3), 8) + "  " +
                   padded_left(fixed_text(row.true_mount.error, 4), 8) + "  " +
                   padded_left(fixed_text(row.modified_mount.error, 4), 8) + "  " +
                   padded_left(fixed_text(row.motor_formula_turn, 3), 8) + "  " +
                   padded_left(fixed_text(row.motor_formula_turn - row.true_mount.turn, 3), 8) + "\n");
    }

    void end(std::size_t lower) override {
        const std::string height = fixed_text(figures_.min_elevation, 1);
        // With no rows the sentence already covers the whole catalogue, so the count of lower
        // satellites is left out. An empty catalogue ends here too.
        if (rows_ == 0) {
            out_.write("(no satellite of the catalogue is at least " + height + " degrees high here)\n");
        } else if (lower > 0) {
            out_.write("(" + std::to_string(lower) + " more of the catalogue " + (lower == 1 ? "is" : "are") +
                       " lower than " + height + " degrees)\n");
        }
    }

private:
    void mount(const std::string& what, const field::PolarMount& mount, const field::ArcError& error) {
        const std::string indent(22, ' ');
        // Adding the indent and cutting to its length pads the label to 22 columns: "modified
        // mount" has 14 characters and gets 8 spaces. The settings then start where the wrapped
        // error lines do; a label longer than 22 would be cut.
        out_.write((what + indent).substr(0, indent.size()) + "axis elevation " + fixed_text(mount.axis_elevation, 3) +
                   ", declination offset " + fixed_text(mount.declination_offset, 3) + "\n");
        out_.write(wrapped("largest error " + fixed_text(error.largest, 4) + " at " + where(figures_.meridian, error),
                           page_width, indent, indent));
    }

    // Pads by shown_width and not by size(), since bytes and screen columns differ for text beyond
    // ASCII. An empty text gives a blank column, which the upper heading line uses.
    std::string name(const std::string& text) const {
        const std::size_t width = field::shown_width(text);
        return width >= name_width_ ? text : text + std::string(name_width_ - width, ' ');
    }

    // Borrowed, so the buffer must outlive the report; end does not flush it, which is left to the
    // caller.
    field::OutputBuffer& out_;
    MountFigures figures_;
    std::size_t name_width_ = 0;
    std::size_t rows_ = 0;
};

}  // namespace

std::unique_ptr<MountReport> make_mount_table(field::OutputBuffer& out) { return std::make_unique<MountTable>(out); }

}  // namespace zenola::mount
