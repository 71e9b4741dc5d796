// An svg chart of the pointing error each mount leaves along the served arc, against the
// mount's turn: the true mount above, the modified one below, each on a scale of its own
// (their errors differ a hundredfold), the largest error ruled across, and each satellite
// listed marked on both curves and named in a band above (satellites on one spot share a
// mark, a few named and the rest counted, so the chart's size is bounded whatever the
// catalogue's). The chart has a viewBox and no size of its own, so it fills whatever window
// shows it.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "field/number_text.h"
#include "field/svg_text.h"
#include "mount/mount_report.h"

namespace zenola::mount {
namespace {

using field::fixed_text;
using field::hemisphere_text;
using field::svg_escaped;
using field::svg_label;

constexpr double font_size = 13;
constexpr double left_margin = 90, right_margin = 30;
constexpr double panel_height = 230, panel_gap = 80;
constexpr double label_gap = 16;           // between the upright labels, across the chart
constexpr double char_width = 0.62;        // of the font size, generous for capitals
constexpr std::size_t longest_label = 32;  // characters; longer names are cut with an ellipsis
constexpr double same_spot = 0.05;         // degrees of turn: satellites on one such step share a mark

std::string number(double value, int decimals = 1) { return fixed_text(value, decimals); }

// A scale from 0 to a round value at or above `largest`, and its step: 1, 2 or 5 times a
// power of ten, four to ten steps.
struct Scale {
    double top, step;
    int decimals;
};

Scale scale_for(double largest) {
    if (!(largest > 0)) largest = 1e-4;
    double step = std::pow(10.0, std::floor(std::log10(largest)));
    for (double factor : {0.1, 0.2, 0.5, 1.0}) {
        if (largest / (step * factor) <= 10) {
            step *= factor;
            break;
        }
    }
    const int decimals = std::max(0, int(-std::floor(std::log10(step) + 1e-9)));
    return {std::ceil(largest / step - 1e-9) * step, step, decimals};
}

// Spreads sorted positions so that neighbours stand at least `gap` apart, within [low, high]
// where there is room.
std::vector<double> spread(std::vector<double> placed, double gap, double low, double high) {
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i] = std::max(placed[i], i == 0 ? low : placed[i - 1] + gap);
    for (std::size_t i = placed.size(); i-- > 0;) {
        placed[i] = std::min(placed[i], i + 1 == placed.size() ? high : placed[i + 1] - gap);
    }
    return placed;
}

// The satellites on one spot of the chart (their turns within `same_spot` of each other's
// rounding): the first one's numbers, a few names and tooltips, and how many more there are,
// so that a catalogue of any length makes a chart of bounded size.
struct Mark {
    double turn, error, modified_turn, modified_error;
    std::vector<std::string> labels, tooltips;
    std::size_t more_labels = 0, more_tooltips = 0;

    std::string label() const {
        std::string text;
        for (const auto& label : labels) text += (text.empty() ? "" : " / ") + label;
        return more_labels ? text + " +" + std::to_string(more_labels) : text;
    }
    std::string tooltip() const {
        std::string text;
        for (const auto& line : tooltips) text += (text.empty() ? "" : "\n") + line;
        return more_tooltips ? text + "\n(and " + std::to_string(more_tooltips) + " more)" : text;
    }
};

constexpr std::size_t labels_per_spot = 3, tooltips_per_spot = 8;

class MountChart : public MountReport {
public:
    explicit MountChart(field::OutputBuffer& out) : out_(out) {}

    void begin(const MountFigures& figures) override { figures_ = figures; }

    void row(const MountRow& row) override {
        const std::string tooltip =
            row.satellite.name + " (" + hemisphere_text(row.satellite.longitude, 'E', 'W', 1) + "): elevation " +
            number(row.elevation, 2) + "; true mount: turn " + number(row.true_mount.turn, 3) + ", error " +
            number(row.true_mount.error, 4) + "; modified mount: turn " + number(row.modified_mount.turn, 3) +
            ", error " + number(row.modified_mount.error, 4) + "; motor formula " + number(row.motor_formula_turn, 3);
        const long spot = std::lround(row.true_mount.turn / same_spot);
        auto [at, first] = marks_.try_emplace(spot, Mark{row.true_mount.turn, row.true_mount.error,
                                                         row.modified_mount.turn, row.modified_mount.error, {}, {}, 0, 0});
        Mark& mark = at->second;
        if (mark.labels.size() < labels_per_spot) mark.labels.push_back(svg_label(row.satellite.name, longest_label));
        else ++mark.more_labels;
        if (mark.tooltips.size() < tooltips_per_spot) mark.tooltips.push_back(tooltip);
        else ++mark.more_tooltips;
    }

    void end(std::size_t) override {
        // Marks across the chart in turn order.
        std::vector<Mark> spots;
        for (auto& [spot, mark] : marks_) spots.push_back(std::move(mark));

        double widest_turn = 10;
        for (const ArcPoint& point : figures_.along_arc) {
            widest_turn = std::max({widest_turn, std::fabs(point.true_mount.turn), std::fabs(point.modified_mount.turn)});
        }
        half_turn_ = std::ceil(widest_turn / 10) * 10;
        plot_width_ = std::max(900.0, double(spots.size()) * label_gap);
        double longest = 0;
        for (const auto& spot : spots) longest = std::max(longest, double(field::shown_width(spot.label())));
        // The top chart's title stands above the band of names, clear of their leaders.
        band_top_ = 118;
        band_bottom_ = band_top_ + (spots.empty() ? 0 : longest * char_width * font_size + 8);
        top_panel_ = band_bottom_ + (spots.empty() ? 40 : 24);
        bottom_panel_ = top_panel_ + panel_height + panel_gap;
        const double width = left_margin + plot_width_ + right_margin;
        const double height = bottom_panel_ + panel_height + 60;

        write_head(width, height);
        write_panel(top_panel_, band_top_ - 16, "True polar mount", figures_.true_mount, figures_.true_error, false, spots);
        write_panel(bottom_panel_, bottom_panel_ - 10, "Modified polar mount", figures_.modified.mount, figures_.modified.error,
                    true, spots);
        write_labels(spots);
        out_.write("</svg>\n");
    }

private:
    double x_of(double turn) const { return left_margin + (turn + half_turn_) / (2 * half_turn_) * plot_width_; }

    void write_head(double width, double height) {
        const std::string place = hemisphere_text(figures_.site.latitude, 'N', 'S', 4) + " " +
                                  hemisphere_text(figures_.site.longitude, 'E', 'W', 4);
        out_.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number(width, 0) + " " + number(height, 0) +
                   "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"" + number(font_size, 0) + "\">\n");
        out_.write("<title>Polar mount pointing error at " + svg_escaped(place) + "</title>\n");
        out_.write("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
        out_.write("<text x=\"" + number(left_margin, 0) + "\" y=\"28\" font-size=\"17\" font-weight=\"bold\">Pointing error of a polar mount at " +
                   svg_escaped(place) + ", height " + number(figures_.site.height, 0) + " m</text>\n");
        out_.write("<text x=\"" + number(left_margin, 0) + "\" y=\"50\" fill=\"#333333\">WGS84 earth; the axis rises toward the " +
                   std::string(pole_name(figures_.pole)) + " pole; the arc served is every longitude at least " +
                   number(figures_.min_elevation, 1) + "\u00b0 above the horizon.</text>\n");
        out_.write("<text x=\"" + number(left_margin, 0) + "\" y=\"68\" fill=\"#333333\">The turn is about the axis from the arc's highest point (" +
                   hemisphere_text(folded_longitude(figures_.meridian), 'E', 'W', 2) +
                   "), east positive; the error is the least angle between the dish and the satellite.</text>\n");
    }

    void write_panel(double top, double title_y, const std::string& title, const field::PolarMount& mount, const field::ArcError& error,
                     bool modified, const std::vector<Mark>& spots) {
        const Scale scale = scale_for(error.largest);
        const auto y_of = [&](double value) { return top + panel_height - value / scale.top * panel_height; };
        const double left = x_of(-half_turn_), right = x_of(half_turn_), bottom = top + panel_height;
        const std::string kind = modified ? "modified" : "true";
        out_.write("<g class=\"panel " + kind + "\">\n");
        out_.write("<text x=\"" + number(left, 0) + "\" y=\"" + number(title_y) + "\" font-weight=\"bold\">" + title +
                   ": axis elevation " + number(mount.axis_elevation, 3) + "\u00b0, declination offset " +
                   number(mount.declination_offset, 3) + "\u00b0</text>\n");
        // The grid: errors up the side, turns along the bottom.
        out_.write("<g stroke=\"#dddddd\" stroke-width=\"1\">\n");
        for (double value = 0; value <= scale.top + scale.step / 2; value += scale.step) {
            out_.write("<line x1=\"" + number(left) + "\" x2=\"" + number(right) + "\" y1=\"" + number(y_of(value)) +
                       "\" y2=\"" + number(y_of(value)) + "\"/>\n");
        }
        for (double turn = -half_turn_; turn <= half_turn_ + 1e-9; turn += 10) {
            out_.write("<line x1=\"" + number(x_of(turn)) + "\" x2=\"" + number(x_of(turn)) + "\" y1=\"" + number(top) +
                       "\" y2=\"" + number(bottom) + "\"/>\n");
        }
        out_.write("</g>\n<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(right - left) +
                   "\" height=\"" + number(panel_height) + "\" fill=\"none\" stroke=\"#555555\"/>\n");
        for (double value = 0; value <= scale.top + scale.step / 2; value += scale.step) {
            out_.write("<text x=\"" + number(left - 8) + "\" y=\"" + number(y_of(value) + 4) + "\" text-anchor=\"end\">" +
                       number(value, scale.decimals) + "\u00b0</text>\n");
        }
        out_.write("<text transform=\"translate(18 " + number(top + panel_height / 2) +
                   ") rotate(-90)\" text-anchor=\"middle\">pointing error</text>\n");
        for (double turn = -half_turn_; turn <= half_turn_ + 1e-9; turn += 20) {
            out_.write("<text x=\"" + number(x_of(turn)) + "\" y=\"" + number(bottom + 18) + "\" text-anchor=\"middle\">" +
                       number(turn, 0) + "\u00b0</text>\n");
        }
        out_.write("<text x=\"" + number((left + right) / 2) + "\" y=\"" + number(bottom + 38) +
                   "\" text-anchor=\"middle\">turn from the arc's highest point (west negative, east positive)</text>\n");

        // The largest error, ruled across.
        out_.write("<line class=\"largest\" x1=\"" + number(left) + "\" x2=\"" + number(right) + "\" y1=\"" +
                   number(y_of(error.largest)) + "\" y2=\"" + number(y_of(error.largest)) +
                   "\" stroke=\"#c0392b\" stroke-dasharray=\"5 4\"/>\n");
        out_.write("<text x=\"" + number(right - 6) + "\" y=\"" + number(y_of(error.largest) - 6) +
                   "\" text-anchor=\"end\" fill=\"#c0392b\">largest error " + number(error.largest, 4) + "\u00b0</text>\n");

        std::string path;
        for (const ArcPoint& point : figures_.along_arc) {
            const field::MountPointing& p = modified ? point.modified_mount : point.true_mount;
            path += (path.empty() ? "M" : " L") + number(x_of(p.turn), 2) + " " + number(y_of(p.error), 2);
        }
        out_.write("<path class=\"error\" d=\"" + path + "\" fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\"/>\n");

        for (const Mark& spot : spots) {
            const double turn = modified ? spot.modified_turn : spot.turn;
            const double value = modified ? spot.modified_error : spot.error;
            out_.write("<g class=\"satellite\"><title>" + svg_escaped(spot.tooltip()) + "</title><line x1=\"" + number(x_of(turn)) +
                       "\" x2=\"" + number(x_of(turn)) + "\" y1=\"" + number(top) + "\" y2=\"" + number(bottom) +
                       "\" stroke=\"#999999\" stroke-dasharray=\"2 3\"/><circle cx=\"" + number(x_of(turn)) + "\" cy=\"" +
                       number(y_of(value)) + "\" r=\"4\" fill=\"#c0392b\"/></g>\n");
        }
        out_.write("</g>\n");
    }

    // Upright names in the band above the charts, spread so that none covers another, each
    // tied by a leader to its satellite's line in the top chart.
    void write_labels(const std::vector<Mark>& spots) {
        if (spots.empty()) {
            out_.write("<text x=\"" + number(x_of(0)) + "\" y=\"" + number(top_panel_ - 30) +
                       "\" text-anchor=\"middle\" fill=\"#555555\">No satellite of the catalogue is this high here.</text>\n");
            return;
        }
        std::vector<double> wanted;
        for (const auto& spot : spots) wanted.push_back(x_of(spot.turn));
        const auto placed = spread(wanted, label_gap, x_of(-half_turn_), x_of(half_turn_));
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const double x = wanted[i], label_x = placed[i];
            out_.write("<g class=\"label\"><polyline points=\"" + number(label_x) + "," + number(band_bottom_ + 2) + " " +
                       number(x) + "," + number(top_panel_ - 4) + " " + number(x) + "," + number(top_panel_) +
                       "\" fill=\"none\" stroke=\"#999999\"/><text x=\"" + number(label_x + 4) + "\" y=\"" +
                       number(band_bottom_) + "\" transform=\"rotate(-90 " + number(label_x + 4) + " " +
                       number(band_bottom_) + ")\">" + svg_escaped(spots[i].label()) + "</text></g>\n");
        }
    }

    field::OutputBuffer& out_;
    MountFigures figures_;
    std::map<long, Mark> marks_;  // by the spot their turn rounds to
    double half_turn_ = 90, plot_width_ = 900;
    double band_top_ = 0, band_bottom_ = 0, top_panel_ = 0, bottom_panel_ = 0;
};

}  // namespace

std::unique_ptr<MountReport> make_mount_chart(field::OutputBuffer& out) { return std::make_unique<MountChart>(out); }

}  // namespace zenola::mount
