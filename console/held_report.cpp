#include "console/held_report.h"

#include "console/backend/backend.h"
#include "console/machine/session.h"

namespace zenola {

void hold_report(std::string_view report) {
    if (platform::machine().scripted) return;
    platform::present();
    platform::tell_after_session(report);
    platform::hold_until_key();
}

}  // namespace zenola
