// The scripted backend: keys from a key script, the screen to a transcript, the clock
// virtual. A scripted run never touches the terminal.
#pragma once

#include "pc/machine/machine.h"
#include "pc/machine/session.h"

namespace zenola::pc {

// Opens the key script for the program's life. A key script that is not a regular file,
// is larger than max_key_script_bytes or cannot be read ends the process with status 2,
// as does (with `check_every_key`, for the session's first program, before the session
// exists) a key that cannot be read. Keys are read from the file as they are pressed, so
// a program's memory does not grow with the script.
void open_key_script(const Settings& settings, bool check_every_key);

// Opens the transcript for the program's life; one that cannot be written ends the
// process with status 1.
void open_transcript(const Settings& settings);

// A program waits for a key with the queue empty: the clock moves on one fine tick and
// the script's next key is pressed, after a snapshot; with the script used up, the last
// snapshot is taken and the session ends with status 3.
void scripted_wait_for_key(Machine& machine);

// The session's first program ends by itself: the transcript gets its last snapshot.
void finish_scripted_run(Machine& machine, bool session_owner);

}  // namespace zenola::pc
