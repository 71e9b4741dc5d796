/*
 * Chooses the report writer for an output format and words the alignment kind and the site for the
 * writers.
 */
#include "sun/sun_report.h"

#include "field/number_text.h"

namespace zenola::sun {

std::unique_ptr<SunReport> make_sun_report(field::OutputFormat format, field::OutputBuffer& out) {
    switch (format) {
        case field::OutputFormat::csv: return make_sun_csv(out);
        case field::OutputFormat::json: return make_sun_json(out);
        case field::OutputFormat::ics: return make_sun_calendar(out);
        // A format without a case of its own gets the table, so the function always returns a
        // report.
        default: break;
    }
    return make_sun_table(out);
}

const char* alignment_kind_name(field::AlignmentKind kind) { return kind == field::AlignmentKind::sun ? "sun" : "shadow"; }

std::string site_text(const field::Site& site) {
    return field::hemisphere_text(site.latitude, 'N', 'S', 4) + " " + field::hemisphere_text(site.longitude, 'E', 'W', 4) +
           ", height " + field::fixed_text(site.height, 0) + " m";
}

}  // namespace zenola::sun
