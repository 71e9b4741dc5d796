/*
 * Turns the chosen format into the report that writes it, owned by the caller and using `out`,
 * which must outlive it. Formats without their own maker get the table.
 */
#include "angles/angles_report.h"

namespace zenola::angles {

std::unique_ptr<Report> make_report(field::OutputFormat format, field::OutputBuffer& out) {
    switch (format) {
        case field::OutputFormat::csv: return make_csv_report(out);
        case field::OutputFormat::json: return make_json_report(out);
        case field::OutputFormat::svg: return make_svg_report(out);
        case field::OutputFormat::table:
        case field::OutputFormat::ics: break;  // not offered by --format here
    }
    return make_table_report(out);
}

}  // namespace zenola::angles
