// The terminal backend: the machine shown in the terminal the user started the suite
// from, and keys read from it. Only the first program of a session enters and leaves the
// terminal's alternate screen; its children draw on it as they find it.
#pragma once

#include <string>
#include <string_view>

#include "pc/machine/machine.h"

namespace zenola::pc::terminal {

// Standard input and output are a terminal the suite can take.
bool available();

// Why the terminal TERM names cannot show the screens, as one line for the user, or "".
// Reads its terminfo entry for what enter() needs; sends nothing.
std::string refusal();

// Raw mode and (for the session's first program) the alternate screen with the cursor
// hidden. A child only takes raw mode and sends nothing until its first frame. The
// locale's character set decides the bytes of every glyph sent from here on.
void enter(Machine& m, bool first);
// Sends the last frame and puts the terminal back as it was found (the first program
// also resets the colours,
// leaves the cursor shown at column 1 of a fresh line below the screen and leaves the
// alternate screen). Safe to call more than once.
void leave(Machine& m, bool first);
// From a signal handler, with only async-signal-safe calls: the session's settings back,
// and with `whole_terminal` (the last program of the session to end) the screen as well.
void restore_after_signal(bool whole_terminal);
// In the session's guardian, once every program of the session has ended: the screen and
// the session's settings back, as the last program would have put them, unless a program
// of the session did so. Async-signal-safe.
void restore_after_session(Machine& m);

// The video memory or the cursor changed (keys typed meanwhile are taken, so Ctrl+C is
// seen while a program draws). Nothing is sent yet: a frame goes out whole, in one write,
// when the program waits, clears the screen or ends.
void present(Machine& m);
void show_cursor(Machine& m, bool visible);
// Sends the cells and cursor that differ from what the terminal shows, in one write.
void send_frame(Machine& m);
// The same when cells differ; a cursor that only moved, or was hidden, waits for the
// next frame.
void send_drawing(Machine& m);

// Sends the frame, then reads what the terminal has sent and decodes it into the keyboard
// queue (Ctrl+C sets the break flag), sleeping in poll() while nothing arrives so waiting
// costs nothing.
void wait_for_key(Machine& m);
// Sends the frame, then waits until a key is pressed after this moment (or Ctrl+C),
// and uses it up.
void hold_until_key(Machine& m);
// Sends the frame and sleeps until just past the next tick of the real clock (taking
// keys first).
void wait_for_clock();
// The same, but a key (or a Ctrl+C) arriving meanwhile ends the wait at once; the key stays
// in the keyboard queue.
void wait_for_clock_or_key(Machine& m);

// Around a child: before it starts, the terminal goes back to the settings the session
// found, less echo, so that keys typed meanwhile reach the child's keyboard queue instead
// of the screen; the parent reads nothing until the child has ended. A child that does
// not join the session gets the frame and the cursor shown at the program's cursor
// first; one that joins it sends what is unsent with its own first frame. After the
// child, raw mode again; only what changed is redrawn, or everything when the child was
// not a program of the session.
void hand_to_child(Machine& m, bool entering, bool joins_session);

// Sends the frame, then one pass of the title screen's counting loop in real time.
void counting_pass();

}  // namespace zenola::pc::terminal
