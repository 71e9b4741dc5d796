// The scripted backend: keys from a key script, the screen to a transcript, the clock
// virtual. A scripted run never touches the terminal.
#pragma once

#include "platform/machine.h"
#include "platform/session.h"

namespace zenola::platform {

void start_scripted_run(Machine& machine, const Settings& settings);

// A program waits for a key with the queue empty: the clock moves on one fine tick and
// the script's next key is pressed, after a snapshot; with the script used up, the last
// snapshot is taken and the session ends with status 3.
void scripted_wait_for_key(Machine& machine);

// The session's first program ends by itself: the transcript gets its last snapshot.
void finish_scripted_run(Machine& machine, bool session_owner);

}  // namespace zenola::platform
