// One process's life on the shared machine: attaching to (or creating) the session's
// machine, choosing the backend, and the one way out that restores what must be restored.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pc/machine/machine.h"

namespace zenola::pc {

// Settings of a run, read once from the environment at start and inherited by children.
struct Settings {
    std::string keys_path;     // ZENOLA_KEYS: run scripted from this key script
    std::string screen_path;   // ZENOLA_SCREEN: append snapshots here
    std::string printer;       // ZENOLA_PRINTER: printer destination (path or "|command")
    std::string sound_path;    // ZENOLA_SOUND: tone log (and a recording when it ends in .wav)
    std::string clock;         // ZENOLA_CLOCK: "YYYY-MM-DD HH:MM:SS", start of the virtual clock
    std::string tones;         // ZENOLA_TONES: descriptor that takes the tones in place of the sound card
    std::string notices;       // ZENOLA_NOTICES: descriptor that takes the lines told after the session
                               // in place of standard error
    bool printer_set = false;
    bool scripted() const { return !keys_path.empty(); }
};

// The descriptor a setting of a channel (ZENOLA_TONES, ZENOLA_NOTICES) names, when it is
// an open descriptor above standard error.
std::optional<int> channel_descriptor(std::string_view setting);

// Where a program may run: anywhere, or only as the first program of its own session
// (the launcher, which started inside its session again by a COMSPEC that names it
// would start over and over).
enum class SessionRole { any, first_only };

// What a process's start and end, and the hand-over to a child, ask of the backend that
// shows the machine to the world: the terminal, or the key script with its transcript.
// The session's life is written once, here, without knowing either backend; the backend
// library above fills this in (pc/backend), and only the calls of the run's own
// backend are made.
struct SessionBackend {
    // A terminal run: standard input and output are a terminal, and why the one TERM
    // names cannot show the screens ("" when it can).
    bool (*terminal_available)();
    std::string (*terminal_refusal)();
    // A terminal run: taking the terminal, giving it back (safe more than once), and
    // the same from a signal handler (async-signal-safe).
    void (*enter_terminal)(Machine& m, bool first);
    void (*leave_terminal)(Machine& m, bool first);
    void (*restore_terminal_after_signal)(bool whole_terminal);
    // A terminal run, in the session's guardian once every program of the session has
    // ended: the terminal as the session found it, unless a program gave it back.
    void (*restore_terminal_after_session)(Machine& m);
    // A terminal run: before a child starts (`entering`) and after it has ended.
    void (*hand_terminal_to_child)(Machine& m, bool entering, bool joins_session);
    // A scripted run: the key script and the transcript, opened for the program's life,
    // and the end of the session's first program by itself.
    void (*open_key_script)(const Settings& settings, bool check_every_key);
    void (*open_transcript)(const Settings& settings);
    void (*finish_scripted_run)(Machine& m, bool session_owner);
};

// Attach to the session's machine, or create it when this is the session's first
// program; install the signal handlers; take the terminal in a terminal run. A program
// with neither a terminal nor a key script says so on standard error and exits 1, as
// does a `first_only` program inside a session (and its parent's start of it fails).
void start_session(const SessionBackend& backend, std::string_view program_name, SessionRole role);

// The backend the session was started with.
const SessionBackend& session_backend();

Machine& machine();
const Settings& settings();
const std::string& program_name();
// The private folder of this process's session, which holds its machine file ("" when
// the process is in no session).
std::string session_folder();
bool owns_session();  // this process created the machine (the session's first program)

// Ends the process: restores the terminal, removes the machine when this process owns
// it, and exits with `status`. Every way out of a program ends here.
[[noreturn]] void exit_process(int status);

// A line for the user to read once the suite has left the screen (a report kept instead
// of printed, a fatal error report): any program of the session may tell one; the
// session's first program writes them all, in order, on standard error after it gave the
// terminal back, and before dying of a signal too.
void tell_after_session(std::string_view line);
// The same from a signal handler (async-signal-safe); when the session's first program has
// already ended, the line goes straight to standard error.
void tell_after_session_from_signal(const char* line);

// A line told once the suite has left the screen should this program end before it
// settles it, even killed outright (SIGKILL), which no handler sees: its parent tells it
// as soon as it has gone, or the session's end does. Each program has one; a new one
// replaces it. Settled from a signal handler too: told now, or dropped.
void set_pending_notice(std::string_view line);
void settle_pending_notice(bool tell);
// The pending lines of the programs below this one, which have all ended (called when the
// child it ran has ended).
void tell_pending_notices_below();

// Things to do before a child takes over (printer lines still held to hand on), so what
// the child does comes after them. Run in registration order by run_child.
void at_hand_over(void (*action)());
void hand_over();

// Things to undo when a signal ends the process (a spooler to end): each must be
// async-signal-safe. Run before the terminal is restored.
void at_fatal_signal(void (*action)());

// Ends the process as it starts, with one line on standard error ("NAME: why") and
// `status`, before the terminal is touched; the session's folder goes when this process
// made it. A setting that cannot be used is refused this way.
[[noreturn]] void refuse_to_start(int status, const std::string& why);

// A setting's value as a one-line message shows it: control bytes escaped, and a very
// long value cut short.
std::string shown_setting(std::string_view value);

// An output of the session (the transcript, the tone log) could not be written: the
// first such failure is kept, and the session ends with status 1 and this line at the
// next point the program may end (exit_process at the latest). Safe from any thread.
void note_output_failure(const std::string& line);
// A report no place could keep is lost: `line` (the program's name first) is told after
// the session, which ends with status 1 as one whose output failed.
void note_report_lost(const std::string& line);
// Ends the process now when an output failure was noted (from the program's own thread).
void end_if_output_failed();

// Things that must be undone before the process ends (a spooler to close, a sound
// device to drain). Run in registration order by exit_process, never from a signal.
void at_exit(void (*action)());

}  // namespace zenola::pc
