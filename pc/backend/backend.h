// What the console asks of whichever backend shows the machine to the world: a
// terminal, or a key script with a transcript. The console never knows which.
#pragma once

#include <cstdint>
#include <string_view>

#include "pc/machine/session.h"

namespace zenola::pc {

// Starts the process's session (start_session of the machine) with the backend the run
// asks for: the key script when ZENOLA_KEYS names one, else the terminal. A program
// with neither a terminal nor a key script says so on standard error and exits 1, as
// does a `first_only` program inside a session (and its parent's start of it fails).
void start_session(std::string_view program_name, SessionRole role = SessionRole::any);

// The video memory or the cursor changed. A terminal run sends the frame (the cells that
// changed, in one write) when the program next waits: for a key, the clock, the sound
// queue or a child, or at its end; a scripted run sends nothing (snapshots are taken at
// key presses).
void present();

// The program is about to wait where the backend does not see it (the sound queue): a
// terminal run sends the frame.
void send_frame();

// The program clears the screen: a terminal run first sends what the program drew since
// the last frame, so that nothing drawn goes unseen; a cursor that only moved, or was
// hidden, goes with the next frame.
void before_clear();

// The blinking hardware cursor: shown only while a line is typed.
void show_cursor(bool visible);

// A program found the keyboard queue empty and waits for a key (a poll_key that found
// nothing, or the line editor's key wait). Gives the backend a chance to put keys in the
// queue or set the break flag. In a scripted run it advances the virtual clock by one fine
// tick and presses the script's next key; when the script is used up it takes the last
// snapshot and ends the process with status 3. In a terminal run it reads the terminal,
// waiting a little when nothing has arrived so that an idle program costs nothing.
void wait_for_key();

// The program waits for the clock (reads the time in a loop, or waits for the sound
// queue): the virtual clock moves on by one fine tick; in a terminal run the frame is
// sent and the host clock is given a moment to move on, without spinning a core.
void wait_for_clock();

// The program waits for the clock as above, but a key typed meanwhile ends the wait at once
// (a line left on the screen to be read, which a key may take away): in a terminal run the
// wait returns as soon as a key reaches the keyboard queue, where it stays for whichever
// program reads next. In a scripted run it is wait_for_clock: no key of the script is
// pressed, since the script presses its keys only when a program waits for one.
void wait_for_clock_or_key();

// Things to do each time a program is about to wait for a key (printed bytes still held to
// hand on, so a report reaches its printer while the user reads the screen). Run in
// registration order by wait_for_key.
void at_key_wait(void (*action)());

// Holds what the screen shows until the user presses a key (keys typed before are
// discarded, so they cannot take the screen away unread; the key pressed is used up). In a
// scripted run, nothing: a script goes on as if no one were reading.
void hold_until_key();

// One pass of a busy counting loop (the title screen's pause): a short real pause in a
// terminal run so the user can watch, nothing on the virtual clock.
void counting_pass();

}  // namespace zenola::pc
