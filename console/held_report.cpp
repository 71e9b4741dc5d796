/*
 * Does nothing in a scripted run; otherwise presents the screen before waiting, so the report is
 * visible meanwhile.
 */
#include "console/held_report.h"

#include "console/backend/backend.h"
#include "console/machine/session.h"

namespace zenola {

void hold_report(std::string_view report) {
    if (pc::machine().scripted) return;
    pc::present();
    pc::tell_after_session(report);
    pc::hold_until_key();
}

}  // namespace zenola
