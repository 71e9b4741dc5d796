// One JSON object: the site, the served arc's least elevation, the pole, both mounts, then
// the satellites in the order listed; every number as the double it is, turns positive
// toward the east.
#include "field/json_stream.h"
#include "mount/mount_report.h"

namespace zenola::mount {
namespace {

using field::Json;

// Writes the report as it arrives: begin opens the object, each row adds one satellite, and end
// finishes it. The calls must come in that order. No rows are kept here, so memory does not grow
// with the catalogue through this class.
class MountJson : public MountReport {
public:
    explicit MountJson(field::OutputBuffer& out) : stream_(out) {}

    void begin(const MountFigures& figures) override {
        Json head;
        head["site"] = field::site_json(figures.site);
        head["min_elevation"] = figures.min_elevation;
        head["pole"] = pole_name(figures.pole);
        head["true_mount"] = {{"axis_elevation", figures.true_mount.axis_elevation},
                              {"declination_offset", figures.true_mount.declination_offset},
                              {"largest_error", figures.true_error.largest}};
        const field::ModifiedMount& modified = figures.modified;
        // The offsets are degrees from the site's meridian, and only the first is written, so
        // their order decides which longitude appears. The list must not be empty. The sum can
        // pass 180, as 175 + 10 = 185 does, hence the folding.
        head["modified_mount"] = {
            {"axis_elevation", modified.mount.axis_elevation},
            {"declination_offset", modified.mount.declination_offset},
            {"largest_error", modified.error.largest},
            {"largest_error_longitude", folded_longitude(figures.meridian + modified.error.offsets.front())}};
        stream_.begin(head, "satellites");
    }

    // The satellite's elevation is left out here, though the CSV has it. The key names are the
    // ones the help text promises.
    void row(const MountRow& row) override {
        Json satellite;
        satellite["name"] = row.satellite.name;
        satellite["longitude"] = row.satellite.longitude;
        satellite["turn"] = row.true_mount.turn;
        satellite["modified_turn"] = row.modified_mount.turn;
        satellite["true_error"] = row.true_mount.error;
        satellite["modified_error"] = row.modified_mount.error;
        satellite["motor_formula_turn"] = row.motor_formula_turn;
        stream_.element(satellite);
    }

    // Needed even when no satellite was listed, to complete the object; the count passed in is not
    // used.
    void end(std::size_t) override { stream_.end(); }

private:
    field::JsonStream stream_;
};

}  // namespace

std::unique_ptr<MountReport> make_mount_json(field::OutputBuffer& out) { return std::make_unique<MountJson>(out); }

}  // namespace zenola::mount
