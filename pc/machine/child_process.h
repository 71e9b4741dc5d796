// Running a child program of the session and waiting for it, as the command interpreter
// and shell do. The child shares the machine; the terminal is handed to it meanwhile.
#pragma once

#include <string>
#include <vector>

namespace zenola::pc {

// Runs the program at `path` with `arguments` (argv[1..]) and the current environment,
// and waits until it has ended. Returns 0, or the errno of a start that failed. While
// the child runs, Ctrl+C and Ctrl+\ are the child's alone. The child ends when this
// process dies, by any signal (it gets SIGHUP, as when the terminal goes away). When a
// scripted session ran out of keys inside the child, this process ends at once with
// status 3 as well, and with status 1 when an output of the session failed there. A
// child that would nest deeper than nesting_limit is not started, and like a child that
// refused to run in this session (the session's first program started again) gives
// ENOMEM.
int run_child(const std::string& path, const std::vector<std::string>& arguments);

// From the handler of a signal that ends this process: passes the signal on to the
// running child, if any, and waits a moment for it to end, then kills it outright, so
// that no program of the session outlives the one that started it (async-signal-safe).
void end_child_after_signal(int signal_number);

}  // namespace zenola::pc
