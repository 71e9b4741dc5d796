// One process's life on the shared machine: attaching to (or creating) the session's
// machine, choosing the backend, and the one way out that restores what must be restored.
#pragma once

#include <string>
#include <string_view>

#include "platform/machine.h"

namespace zenola::platform {

// Settings of a run, read once from the environment at start and inherited by children.
struct Settings {
    std::string keys_path;     // ZENOLA_KEYS: run scripted from this key script
    std::string screen_path;   // ZENOLA_SCREEN: append snapshots here
    std::string printer;       // ZENOLA_PRINTER: printer destination (path or "|command")
    std::string sound_path;    // ZENOLA_SOUND: tone log (and a recording when it ends in .wav)
    std::string clock;         // ZENOLA_CLOCK: "YYYY-MM-DD HH:MM:SS", start of the virtual clock
    bool printer_set = false;
    bool scripted() const { return !keys_path.empty(); }
};

// Attach to the session's machine, or create it when this is the session's first
// program; install the signal handlers; take the terminal in a terminal run. A program
// with neither a terminal nor a key script says so on standard error and exits 1.
void start_session(std::string_view program_name);

Machine& machine();
const Settings& settings();
const std::string& program_name();
bool owns_session();  // this process created the machine (the session's first program)

// Ends the process: restores the terminal, removes the machine when this process owns
// it, and exits with `status`. Every way out of a program ends here.
[[noreturn]] void exit_process(int status);

// A line for the user's own screen when the session's terminal is given back (the fatal
// error report of the session's first program, which would otherwise go with the
// alternate screen it stood on). Nothing in a scripted run or in a child.
void set_farewell(std::string text);

// Things that must be undone before the process ends (a spooler to close, a sound
// device to drain). Run in registration order by exit_process, never from a signal.
void at_exit(void (*action)());

}  // namespace zenola::platform
