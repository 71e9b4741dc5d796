// The guardian of a terminal session: a tiny process of the session's first program that
// puts the terminal back when no program of the session could (the first program killed
// outright, by SIGKILL, with no program below it to do it). Every program of the session
// holds a shared lock on the machine file for its whole life, so the guardian, waiting for
// the file's exclusive lock, wakes the moment the last of them has ended, however it
// ended; it then does what that program would have done and ends. It runs in a session of
// its own, so no signal meant for the suite's programs or for the terminal's foreground
// reaches it, and it is no child of theirs.
#pragma once

namespace zenola::pc::guardian {

// The lock this program holds on the machine file at `path` until it ends.
void hold_session(const char* path);

// Starts the guardian of the session whose machine file is at `path`; `at_session_end`
// runs in it once every program of the session has ended, and must itself find out
// whether anything is left to do.
void start(const char* path, void (*at_session_end)());

}  // namespace zenola::pc::guardian
