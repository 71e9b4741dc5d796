/*
 * Presents the screen before blocking on a key; a scripted run skips every step.
 */
#include "console/control/held_report.h"

#include "pc/backend/backend.h"
#include "pc/machine/session.h"

namespace zenola {

void hold_report(std::string_view report) {
    if (pc::machine().scripted) return;
    pc::present();
    pc::tell_after_session(report);
    pc::hold_until_key();
}

}  // namespace zenola
