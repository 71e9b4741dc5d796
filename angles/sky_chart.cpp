// A sky chart: azimuth across, elevation up, the horizon, the geostationary arc as it
// crosses the site's sky, and each satellite above the horizon a dot with its name, its
// elevation and its azimuth. Names stand slanted in a band above the sky, spread so that
// none covers another, each tied to its dot by a leader line; a dot's tooltip adds the
// magnetic azimuth and the skew. The picture has a viewBox and no size of its own, so it
// scales to the window or page it is shown in.
//
// The chart is made from a bounded summary of the rows, so that its memory is the same for
// a catalogue of any length: the first `labelled_limit` satellites above the horizon get
// their dots and labels; any further ones are counted in degrees of azimuth and drawn as a
// mark per degree that has some, and the chart says how many were not labelled.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "angles/angles_report.h"
#include "field/number_text.h"
#include "field/svg_text.h"

namespace zenola::angles {

using namespace field;
namespace {

constexpr double font_size = 13;
constexpr double label_gap = 24;          // between slanted labels, along the axis
constexpr double slant = 0.70710678;      // sin and cos of the labels' 45 degrees
constexpr double char_width = 0.68;       // of the font size, generous for capitals
constexpr std::size_t longest_label = 40; // characters; longer names are cut with an ellipsis
constexpr std::size_t labelled_limit = 240;  // satellites with a dot and label of their own
constexpr std::size_t names_per_spot = 3;    // names on one label where dots coincide
constexpr double lowest_elevation = -5;   // the ground shown below the horizon
constexpr double left_margin = 70, right_margin = 20, bottom_margin = 50, sky_height = 360;

// Coordinates and angles to a tenth unless said otherwise.
std::string number(double value, int decimals = 1) { return fixed_text(value, decimals); }

struct Dot {
    double relative_azimuth;  // from the middle of the chart, -180..180
    double elevation;
    std::string label;
    std::string angles;  // shown beside the label: elevation and true azimuth
    std::string tooltip;
    std::size_t names = 1;
};

// The satellites past `labelled_limit`: how many stand in each degree of azimuth, and their
// mean elevation there.
struct UnlabelledDegree {
    std::size_t count = 0;
    double elevation_sum = 0;
};

// Spreads positions (sorted) so that neighbours stand at least `gap` apart, each run of
// crowded ones centred on where its members would be, all within [low, high].
std::vector<double> spread(const std::vector<double>& wanted, double gap, double low, double high) {
    struct Run {
        std::size_t first, count;
        double offset_sum;  // sum of wanted - index * gap over the run
        double start() const { return offset_sum / double(count); }
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        runs.push_back({i, 1, wanted[i]});
        while (runs.size() > 1) {
            Run& last = runs.back();
            Run& before = runs[runs.size() - 2];
            if (before.start() + double(before.count) * gap <= last.start()) break;
            // Each member of `last` moves `before.count` places down its run.
            before.offset_sum += last.offset_sum - double(last.count * before.count) * gap;
            before.count += last.count;
            runs.pop_back();
        }
    }
    std::vector<double> placed(wanted.size());
    for (const Run& run : runs) {
        for (std::size_t k = 0; k < run.count; ++k) placed[run.first + k] = run.start() + double(k) * gap;
    }
    // Pushed back inside the chart from either end.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i] = std::max(placed[i], i == 0 ? low : placed[i - 1] + gap);
    }
    for (std::size_t i = placed.size(); i-- > 0;) {
        placed[i] = std::min(placed[i], i + 1 == placed.size() ? high : placed[i + 1] - gap);
    }
    return placed;
}

class SvgReport : public Report {
public:
    explicit SvgReport(OutputBuffer& out) : out_(out) {}

    void begin(const ReportHeader& header) override {
        header_ = header;
        // Northern skies look south, southern ones north.
        middle_ = header.site.latitude >= 0 ? 180 : 0;
    }

    void row(const ReportRow& row) override {
        if (!row.angles.visible()) return;
        if (dots_.size() >= labelled_limit) {
            const double at = relative(row.angles.azimuth);
            auto& degree = unlabelled_[std::min<std::size_t>(359, static_cast<std::size_t>(std::floor(at + 180)))];
            ++degree.count;
            degree.elevation_sum += row.angles.elevation;
            ++unlabelled_count_;
            return;
        }
        dots_.push_back({relative(row.angles.azimuth), row.angles.elevation, svg_label(row.satellite.name, longest_label),
                         "el " + number(row.angles.elevation, 1) + "\u00b0 az " + number(row.angles.azimuth, 1) + "\u00b0",
                         row.satellite.name + " (" + hemisphere_text(row.satellite.longitude, 'E', 'W', 1) +
                             "): elevation " + number(row.angles.elevation, 2) + ", azimuth " +
                             number(row.angles.azimuth, 2) + " (magnetic " + number(row.magnetic_azimuth, 2) +
                             "), LNB skew " + number(row.skew, 2),
                         1});
    }

    void end() override {
        const auto arc = arc_points();
        // The sky shown: the arc's part above the ground, a little wider, in whole tens.
        double widest = 30, highest = 10;
        for (const auto& [azimuth, elevation] : arc) {
            widest = std::max(widest, std::fabs(azimuth));
            highest = std::max(highest, elevation);
        }
        for (const auto& dot : dots_) widest = std::max(widest, std::fabs(dot.relative_azimuth));
        half_width_ = std::min(180.0, std::ceil((widest + 5) / 10) * 10);
        top_ = std::min(90.0, std::ceil((highest + 5) / 10) * 10);

        // Dots in order across the chart; dots on one spot share one label.
        std::sort(dots_.begin(), dots_.end(),
                  [](const Dot& a, const Dot& b) { return a.relative_azimuth < b.relative_azimuth; });
        std::vector<Dot> spots;
        for (auto& dot : dots_) {
            if (!spots.empty() && std::fabs(spots.back().relative_azimuth - dot.relative_azimuth) < 0.05 &&
                std::fabs(spots.back().elevation - dot.elevation) < 0.05) {
                // A few names on the label, the rest counted; every one in the tooltip.
                Dot& spot = spots.back();
                if (++spot.names <= names_per_spot) spot.label += " / " + dot.label;
                spot.tooltip += "\n" + dot.tooltip;
            } else {
                spots.push_back(std::move(dot));
            }
        }
        for (auto& spot : spots) {
            if (spot.names > names_per_spot) spot.label += " / " + std::to_string(spot.names - names_per_spot) + " more";
        }
        double longest = 0;
        for (const auto& spot : spots) {
            longest = std::max(longest, double(shown_width(spot.label) + 1 + shown_width(spot.angles)));
        }
        const double label_reach = longest * char_width * font_size * slant;  // across and up

        plot_width_ = std::max(900.0, double(spots.size()) * label_gap);
        band_top_ = 108;
        band_bottom_ = band_top_ + label_reach + 12;
        sky_top_ = band_bottom_ + 24;
        const double sky_bottom = sky_top_ + sky_height;
        const double width = left_margin + plot_width_ + std::max(right_margin, label_reach + 10);
        const double height = sky_bottom + bottom_margin;

        const bool empty = spots.empty();
        write_head(width, height, sky_bottom);
        write_arc(arc);
        write_dots(std::move(spots));
        write_unlabelled();
        if (empty) {
            out_.write("<text class=\"note\" x=\"" + number(x_of(0)) + "\" y=\"" + number(y_of(top_ / 2)) +
                       "\" text-anchor=\"middle\" font-size=\"17\" fill=\"#7a1f14\">No satellite of the catalogue is above "
                       "the horizon here.</text>\n");
        }
        out_.write("</svg>\n");
    }

private:
    double relative(double azimuth) const {
        double r = std::fmod(azimuth - middle_ + 540.0, 360.0) - 180;
        return r;
    }
    double x_of(double relative_azimuth) const {
        return left_margin + (relative_azimuth + half_width_) / (2 * half_width_) * plot_width_;
    }
    double y_of(double elevation) const {
        return sky_top_ + (top_ - elevation) / (top_ - lowest_elevation) * sky_height;
    }

    // The arc of satellites above the ground, from the site's east to its west, as
    // (relative azimuth, elevation) pieces; a jump across the chart starts a new piece.
    std::vector<std::pair<double, double>> arc_points() const {
        std::vector<std::pair<double, double>> points;
        const LookAngleCalculator calculator(header_.site, header_.earth);
        for (double step = -180; step <= 180; step += 0.25) {
            const LookAngles angles = calculator.toward(header_.site.longitude + step);
            if (angles.elevation >= lowest_elevation) points.emplace_back(relative(angles.azimuth), angles.elevation);
            else points.emplace_back(NAN, NAN);
        }
        return points;
    }

    void write_head(double width, double height, double sky_bottom) {
        const std::string place = hemisphere_text(header_.site.latitude, 'N', 'S', 4) + " " +
                                  hemisphere_text(header_.site.longitude, 'E', 'W', 4);
        out_.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + number(width, 0) + " " + number(height, 0) +
                   "\" font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"" + number(font_size, 0) + "\">\n");
        out_.write("<title>Geostationary satellites seen from " + svg_escaped(place) + "</title>\n");
        out_.write("<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n");
        out_.write("<text x=\"" + number(left_margin, 0) + "\" y=\"26\" font-size=\"17\" font-weight=\"bold\">Satellites seen from " +
                   svg_escaped(place) + ", height " + number(header_.site.height, 0) + " m, " + header_.date + "</text>\n");
        out_.write("<text x=\"" + number(left_margin, 0) + "\" y=\"46\" fill=\"#333333\">" +
                   (header_.earth == EarthModel::wgs84 ? "WGS84 earth" : "Spherical earth") +
                   "; magnetic declination " + hemisphere_text(header_.declination, 'E', 'W', 2) +
                   (header_.declination_given ? " (given)" : " (WMM2025)") +
                   ".</text>\n");
        out_.write("<text x=\"" + number(left_margin, 0) + "\" y=\"62\" fill=\"#333333\">Beside each name its elevation (el) "
                   "and true azimuth (az); a dot's tooltip adds the magnetic azimuth and LNB skew." + unlabelled_note() +
                   "</text>\n");
        // The skew's convention, on two lines at its semicolon.
        const std::string convention = skew_convention;
        const auto semicolon = convention.find("; ");
        out_.write("<text x=\"" + number(left_margin, 0) + "\" y=\"78\" font-size=\"11\" fill=\"#333333\">" +
                   svg_escaped(convention.substr(0, semicolon + 1)) + "</text>\n");
        out_.write("<text x=\"" + number(left_margin, 0) + "\" y=\"92\" font-size=\"11\" fill=\"#333333\">" +
                   svg_escaped(convention.substr(semicolon + 2)) + ".</text>\n");

        const double left = x_of(-half_width_), right = x_of(half_width_);
        // The ground, the sky's grid and the horizon.
        out_.write("<rect x=\"" + number(left) + "\" y=\"" + number(y_of(0)) + "\" width=\"" + number(right - left) +
                   "\" height=\"" + number(sky_bottom - y_of(0)) + "\" fill=\"#d9c7a7\"/>\n");
        out_.write("<g stroke=\"#dddddd\" stroke-width=\"1\">\n");
        for (double elevation = 10; elevation <= top_; elevation += 10) {
            out_.write("<line x1=\"" + number(left) + "\" x2=\"" + number(right) + "\" y1=\"" + number(y_of(elevation)) +
                       "\" y2=\"" + number(y_of(elevation)) + "\"/>\n");
        }
        for (double azimuth = -half_width_; azimuth <= half_width_; azimuth += 10) {
            out_.write("<line x1=\"" + number(x_of(azimuth)) + "\" x2=\"" + number(x_of(azimuth)) + "\" y1=\"" +
                       number(sky_top_) + "\" y2=\"" + number(y_of(0)) + "\"/>\n");
        }
        out_.write("</g>\n<line x1=\"" + number(left) + "\" x2=\"" + number(right) + "\" y1=\"" + number(y_of(0)) +
                   "\" y2=\"" + number(y_of(0)) + "\" stroke=\"#5a4a2a\" stroke-width=\"2\"/>\n");
        // In the ground under the middle of the chart, where the arc stands highest.
        out_.write("<text x=\"" + number((left + right) / 2) + "\" y=\"" + number(y_of(0) + 15) +
                   "\" text-anchor=\"middle\" font-size=\"11\" fill=\"#3d3018\">horizon</text>\n");
        // Elevation on the left, azimuth with its compass point below.
        for (double elevation = 0; elevation <= top_; elevation += 10) {
            out_.write("<text x=\"" + number(left - 8) + "\" y=\"" + number(y_of(elevation) + 4) +
                       "\" text-anchor=\"end\">" + number(elevation, 0) + "\u00b0</text>\n");
        }
        out_.write("<text transform=\"translate(16 " + number((sky_top_ + sky_bottom) / 2) +
                   ") rotate(-90)\" text-anchor=\"middle\">elevation</text>\n");
        static const char* const points[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
        // At every 30 degrees of true azimuth: the chart's middle (north or south) is one.
        for (double azimuth = -std::floor(half_width_ / 30) * 30; azimuth <= half_width_; azimuth += 30) {
            const double true_azimuth = std::fmod(azimuth + middle_ + 360, 360);
            std::string text = number(true_azimuth, 0) + "\u00b0";
            const double eighth = true_azimuth / 45;
            if (std::fabs(eighth - std::round(eighth)) < 1e-9) text += " " + std::string(points[int(std::round(eighth)) % 8]);
            out_.write("<text x=\"" + number(x_of(azimuth)) + "\" y=\"" + number(sky_bottom + 18) +
                       "\" text-anchor=\"middle\">" + text + "</text>\n");
        }
        out_.write("<text x=\"" + number((left + right) / 2) + "\" y=\"" + number(sky_bottom + 38) +
                   "\" text-anchor=\"middle\">azimuth (true, clockwise from north)</text>\n");
    }

    void write_arc(const std::vector<std::pair<double, double>>& arc) {
        std::string path;
        bool open = false;
        double last_azimuth = 0;
        for (const auto& [azimuth, elevation] : arc) {
            if (std::isnan(azimuth)) {
                open = false;
                continue;
            }
            const bool jump = open && std::fabs(azimuth - last_azimuth) > 90;
            path += (open && !jump ? " L" : " M") + number(x_of(azimuth)) + " " + number(y_of(elevation));
            open = true;
            last_azimuth = azimuth;
        }
        out_.write("<path d=\"" + path + "\" fill=\"none\" stroke=\"#1f5fa8\" stroke-width=\"2\" stroke-dasharray=\"6 4\"/>\n");
        out_.write("<text x=\"" + number(x_of(-half_width_) + 6) + "\" y=\"" + number(sky_top_ + 16) +
                   "\" fill=\"#1f5fa8\">- - geostationary arc</text>\n");
    }

    // Dots standing one above another (apart by less than `crowded_apart` across) take the
    // group's label places so that no two straight leaders cross: the higher a dot, the
    // nearer its label on its side of the group.
    static constexpr double crowded_apart = 4;
    static void part_crowded_leaders(std::vector<Dot>& spots, const std::vector<double>& wanted,
                                     const std::vector<double>& placed) {
        for (std::size_t first = 0; first < spots.size();) {
            std::size_t end = first + 1;
            while (end < spots.size() && wanted[end] - wanted[end - 1] < crowded_apart) ++end;
            if (end - first > 1) {
                const double middle = (wanted[first] + wanted[end - 1]) / 2;
                std::vector<std::size_t> places(end - first);
                for (std::size_t k = 0; k < places.size(); ++k) places[k] = first + k;
                std::stable_sort(places.begin(), places.end(), [&](std::size_t a, std::size_t b) {
                    return std::fabs(placed[a] - middle) < std::fabs(placed[b] - middle);
                });
                std::vector<Dot> group(spots.begin() + long(first), spots.begin() + long(end));
                std::stable_sort(group.begin(), group.end(),
                                 [](const Dot& a, const Dot& b) { return a.elevation > b.elevation; });
                for (std::size_t k = 0; k < group.size(); ++k) spots[places[k]] = std::move(group[k]);
            }
            first = end;
        }
    }

    void write_dots(std::vector<Dot> spots) {
        std::vector<double> wanted;
        for (const auto& spot : spots) wanted.push_back(x_of(spot.relative_azimuth));
        const auto placed = spread(wanted, label_gap, x_of(-half_width_), x_of(half_width_));
        part_crowded_leaders(spots, wanted, placed);
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const double x = x_of(spots[i].relative_azimuth), y = y_of(spots[i].elevation), label_x = placed[i];
            out_.write("<g class=\"satellite\"><title>" + svg_escaped(spots[i].tooltip) + "</title>");
            // Up to the sky's top, then across to the label; a dot with another straight above
            // or below it (a site near the equator sees the arc nearly upright) is tied to its
            // label by a straight line instead, so that the two leaders part.
            const bool crowded = (i > 0 && wanted[i] - wanted[i - 1] < crowded_apart) ||
                                 (i + 1 < spots.size() && wanted[i + 1] - wanted[i] < crowded_apart);
            const std::string bend = crowded ? " " : " " + number(x) + "," + number(sky_top_) + " ";
            out_.write("<polyline points=\"" + number(x) + "," + number(y) + bend + number(label_x) + "," +
                       number(band_bottom_) + "\" fill=\"none\" stroke=\"#999999\" stroke-width=\"1\"/>");
            out_.write("<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"5\" fill=\"#c0392b\"/>");
            out_.write("<text class=\"label\" x=\"" + number(label_x) + "\" y=\"" + number(band_bottom_ - 3) +
                       "\" transform=\"rotate(-45 " + number(label_x) + " " + number(band_bottom_ - 3) +
                       ")\"><tspan class=\"name\">" + svg_escaped(spots[i].label) + "</tspan><tspan class=\"angles\" fill=\"#333333\"> " +
                       svg_escaped(spots[i].angles) + "</tspan></text></g>\n");
        }
    }

    std::string unlabelled_note() const {
        if (unlabelled_count_ == 0) return {};
        return " The first " + std::to_string(labelled_limit) + " satellites above the horizon are labelled; " +
               std::to_string(unlabelled_count_) + " more are marked by degree of azimuth (csv and json list them all).";
    }

    // A grey mark for each degree of azimuth holding satellites past the labelled ones.
    void write_unlabelled() {
        if (unlabelled_count_ == 0) return;
        out_.write("<g class=\"unlabelled\" fill=\"#777777\">\n");
        for (std::size_t degree = 0; degree < unlabelled_.size(); ++degree) {
            const auto& marks = unlabelled_[degree];
            if (marks.count == 0) continue;
            const double at = double(degree) - 180 + 0.5, elevation = marks.elevation_sum / double(marks.count);
            const double true_azimuth = std::fmod(at + middle_ + 360, 360);
            out_.write("<rect x=\"" + number(x_of(at) - 3) + "\" y=\"" + number(y_of(elevation) - 3) +
                       "\" width=\"6\" height=\"6\"><title>" + std::to_string(marks.count) +
                       (marks.count == 1 ? " satellite" : " satellites") + " not labelled near azimuth " +
                       number(true_azimuth, 1) + "\u00b0, elevation " + number(elevation, 1) + "\u00b0</title></rect>\n");
        }
        out_.write("</g>\n");
    }

    OutputBuffer& out_;
    ReportHeader header_;
    std::vector<Dot> dots_;
    std::array<UnlabelledDegree, 360> unlabelled_{};
    std::size_t unlabelled_count_ = 0;
    double middle_ = 180, half_width_ = 90, top_ = 90, plot_width_ = 900;
    double band_top_ = 0, band_bottom_ = 0, sky_top_ = 0;
};

}  // namespace

std::unique_ptr<Report> make_svg_report(OutputBuffer& out) { return std::make_unique<SvgReport>(out); }

}  // namespace zenola::angles
