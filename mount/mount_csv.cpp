// A header line, then one line per satellite listed, every number as the double it is,
// turns positive toward the east, a name as a text cell a spreadsheet shows as text. The
// mounts' own settings are in the table and the json.
#include "field/csv_cell.h"
#include "field/number_text.h"
#include "mount/mount_report.h"

namespace zenola::mount {
namespace {

using field::csv_text_cell;
using field::full_number;

class MountCsv : public MountReport {
public:
    explicit MountCsv(field::OutputBuffer& out) : out_(out) {}

    void begin(const MountFigures&) override {
        out_.write("name,longitude,elevation,turn,modified_turn,true_error,modified_error,motor_formula_turn\n");
    }

    void row(const MountRow& row) override {
        out_.write(csv_text_cell(row.satellite.name) + "," + full_number(row.satellite.longitude) + "," +
                   full_number(row.elevation) + "," + full_number(row.true_mount.turn) + "," +
                   full_number(row.modified_mount.turn) + "," + full_number(row.true_mount.error) + "," +
                   full_number(row.modified_mount.error) + "," + full_number(row.motor_formula_turn) + "\n");
    }

    void end(std::size_t) override {}

private:
    field::OutputBuffer& out_;
};

}  // namespace

std::unique_ptr<MountReport> make_mount_csv(field::OutputBuffer& out) { return std::make_unique<MountCsv>(out); }

}  // namespace zenola::mount
