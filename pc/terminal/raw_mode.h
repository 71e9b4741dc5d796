// The terminal's line discipline: raw mode for the programs of a session, and the
// settings to put back on every way out, a signal handler's included.
#pragma once

#include "pc/machine/machine.h"

namespace zenola::pc::raw_mode {

// Notes the settings found (and, for the session's first program, keeps them in the
// machine as the session's own), then switches to raw mode: no echo, no line editing,
// no signals from keys, no output processing, reads that never wait.
void take(TerminalState& t, bool first);

// The settings a child is started with: the session's own, as the terminal was found.
void hand_over(const TerminalState& t);

// Back to raw mode after a child, keeping every byte typed meanwhile.
void retake();

// Puts back the settings this process found. The session's first program also drops
// input not yet read, which was meant for the session and not for the shell after it.
void give_back(bool first);

// The session's own settings back, from a signal handler: async-signal-safe.
void restore_after_signal();

}  // namespace zenola::pc::raw_mode
