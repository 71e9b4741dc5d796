// The title screen's pause: passes of an empty counting loop. Their length in time is the
// machine's: a short real pause when a terminal shows the session, nothing on the virtual
// clock of a scripted run.
#pragma once

namespace zenola {

void counting_pass();

}  // namespace zenola
