// The terminal backend: the machine shown in the terminal the user started the suite
// from, and keys read from it. Only the first program of a session enters and leaves the
// terminal's alternate screen; its children draw on it as they find it.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace zenola::platform::terminal {

// Standard input and output are a terminal the suite can take.
bool available();

// Why the terminal TERM names cannot show the screens, as one line for the user, or "".
// Reads its terminfo entry for what enter() needs; sends nothing.
std::string refusal();

// Raw mode and (for the session's first program) the alternate screen with the cursor
// hidden. A child only takes raw mode and redraws nothing until its first present. The
// locale's character set decides the bytes of every glyph sent from here on.
void enter(Machine& m, bool first);
// Puts the terminal back as it was found (the first program also resets the colours,
// leaves the cursor shown at column 1 of a fresh line below the screen and leaves the
// alternate screen). Safe to call more than once.
void leave(Machine& m, bool first);
// From a signal handler, with only async-signal-safe calls: the session's settings back,
// and with `whole_terminal` (the last program of the session to end) the screen as well.
void restore_after_signal(bool whole_terminal);

// Sends the cells and cursor that differ from what the terminal shows.
void present(Machine& m);
void show_cursor(Machine& m, bool visible);

// Reads what the terminal has sent and decodes it into the keyboard queue (Ctrl+C sets
// the break flag), sleeping in poll() while nothing arrives so waiting costs nothing.
void wait_for_key(Machine& m);
// Draws the screen, then waits until a key is pressed after this moment (or Ctrl+C),
// and uses it up.
void hold_until_key(Machine& m);
// Sleeps until just past the next tick of the real clock (taking keys first).
void wait_for_clock();

// Around a child: before it starts, the cursor is shown at the program's cursor and the
// terminal goes back to the settings the session found, less echo, so that keys typed
// meanwhile reach the child's keyboard queue instead of the screen; the parent reads
// nothing until the child has ended. After it, raw mode again; only what changed is
// redrawn, or everything when the child was not a program of the session.
void hand_to_child(Machine& m, bool entering);

// One pass of the title screen's counting loop in real time.
void counting_pass();

}  // namespace zenola::platform::terminal
