// Starting another program, and reading how it ended: the one way every part of the suite
// starts a process (a child program of the session, a spooler, a browser session's
// launcher). The child starts clean whatever this process has set up for itself: no
// signal blocked, every signal at its default action, and only the descriptors it is
// given open.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zenola::pc {

// How to start a program.
struct ProcessStart {
    // The program's path, and its argument vector (argv[0] included).
    std::string path;
    std::vector<std::string> arguments;
    // The child's environment ("NAME=value" each); none: this process's own.
    std::optional<std::vector<std::string>> environment;
    // The descriptors the child has, each {child's number, this process's descriptor};
    // every other descriptor is closed in the child, inherited or not, unless
    // `keep_inherited_descriptors` is set.
    std::vector<std::pair<int, int>> descriptors;
    // Descriptors this process holds open across exec (not close-on-exec) stay open in the
    // child as well, as a plain exec leaves them: a child program of the session must find
    // what its settings name, such as /dev/fd/63 of a shell's process substitution.
    bool keep_inherited_descriptors = false;
    // Sent to the child when this process dies, however it dies (0: nothing).
    int parent_death_signal = 0;
    // The child leads a process group of its own, which can be signalled as a whole.
    bool own_process_group = false;
    // The child leads a session of its own whose controlling terminal is the terminal
    // given as its standard input (and so its own process group too).
    bool own_terminal_session = false;
    // The folder the child starts in ("": this process's).
    std::string folder;
    // Set to the child's pid before this process handles any signal again, for a
    // handler that must pass a signal on to the child.
    volatile sig_atomic_t* running_pid = nullptr;
};

// A started process, or the errno of a start that failed (the fork, or the exec in the
// child, whose failed child has been waited for).
struct StartedProcess {
    pid_t pid = -1;
    int error = 0;
    bool started() const { return error == 0; }
};

// Starting a process also makes sure this process is told how its children end: a SIGCHLD
// ignored (as a parent may hand it down across exec) would have the kernel reap them
// unseen, and a failed child would read as a good one.
StartedProcess start_process(const ProcessStart& start);

// How a process ended: its exit status, or the signal that ended it, or that nobody can
// tell any more (it was waited for elsewhere), which never counts as success.
struct ProcessEnd {
    bool by_signal = false;
    int code = 0;  // the exit status, or the signal's number
    bool unknown = false;

    static ProcessEnd from_wait_status(int status);
    static ProcessEnd not_known() { return {false, 0, true}; }
    bool succeeded() const { return !unknown && !by_signal && code == 0; }
    // "ended with status 3", "ended by signal 9", "ended with its status unknown".
    std::string text() const;
};

// Waits for the child to end.
ProcessEnd wait_for_process(pid_t pid);
// The same waiting at most `limit_ms`: nothing when it still runs then.
std::optional<ProcessEnd> wait_for_process(pid_t pid, int limit_ms);

// The path of the program `name` as execvp would find it through PATH ("" when there is
// none); a name with a slash is a path already.
std::string program_in_path(const std::string& name);

}  // namespace zenola::pc
