/*
 * Writes the error report to the screen piece by piece while gathering the same text for
 * hold_report, then ends the program. The hold comes before end_program because control never
 * returns from there. A second error raised during these steps exits the process at once.
 */
#include "console/control/fatal_error.h"

#include <string>

#include "console/control/held_report.h"
#include "console/control/program.h"
#include "console/layout/output_rule.h"
#include "pc/machine/session.h"

namespace zenola {
namespace {

// Whole numbers in free format: sign place, digits, one trailing blank.
std::string whole_number_text(long number) {
    return (number < 0 ? "-" : " ") + std::to_string(number < 0 ? -number : number) + " ";
}

void report_piece(pc::Machine& m, const std::string& text) {
    output::fit(m, text.size());
    output::write_glyphs(m, text);
}

}  // namespace

void fatal_error(int number, ErrorPlace place) {
    static bool reporting = false;
    if (reporting) pc::exit_process(fatal_error_status);  // a fault while ending: no second report
    reporting = true;
    auto& m = pc::machine();
    output::line_end(m);
    const std::string pieces[] = {"Error", whole_number_text(number), " at pgm-ctr:",
                                  whole_number_text(static_cast<long>(place))};
    std::string report;
    for (const std::string& piece : pieces) {
        report_piece(m, piece);
        report += piece;
    }
    // Cuts the last number's trailing blank: error 6 at place 210 is held as "Error 6  at pgm-ctr:
    // 210".
    hold_report(report.substr(0, report.find_last_not_of(' ') + 1));
    end_program(fatal_error_status);
}

}  // namespace zenola
