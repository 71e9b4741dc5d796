#include "pc/machine/child_process.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pc/machine/process.h"
#include "pc/machine/program_mark.h"
#include "pc/machine/session.h"

namespace zenola::pc {
namespace {

volatile sig_atomic_t running_child = 0;

// How long a program ending by a signal gives its child to end the same way before it is
// killed outright. The programs of a session run at most a few deep, so everything below
// a program killed from outside has gone well within a second.
constexpr int child_grace_ms = 300;

// The signal every child gets when the program that started it dies, however it dies: as
// when the terminal goes away, it ends the child, and a program of the suite puts the
// terminal back on its way out.
constexpr int parent_death_signal = SIGHUP;

}  // namespace

void end_child_after_signal(int signal_number) {
    const pid_t child = running_child;
    if (child <= 0) return;
    // Ctrl+C and Ctrl+\ are the child's alone; the waiting parent never acts on them.
    if (signal_number == SIGINT || signal_number == SIGQUIT) return;
    const int saved = errno;
    kill(child, signal_number);
    // Both waits are async-signal-safe: waitpid, clock_gettime and nanosleep.
    if (!wait_for_process(child, child_grace_ms)) {
        kill(child, SIGKILL);
        wait_for_process(child);
    }
    running_child = 0;
    errno = saved;
}

int run_child(const std::string& path, const std::vector<std::string>& arguments) {
    Machine& m = machine();
    const std::uint8_t own_depth = m.nesting.depth;
    if (own_depth >= nesting_limit) return ENOMEM;  // as a PC out of memory for one more program
    // The waiting parent neither acts on Ctrl+C nor dies of it; the child gets the
    // default handling back.
    struct sigaction ignore {}, old_interrupt {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_interrupt);
    sigaction(SIGQUIT, &ignore, &old_quit);

    hand_over();
    const bool joins_session = !m.scripted && joins_the_session(path);
    if (!m.scripted) session_backend().hand_terminal_to_child(m, true, joins_session);
    m.nesting.depth = static_cast<std::uint8_t>(own_depth + 1);
    m.nesting.start_refused = 0;
    // The child has the terminal (standard input, output and error), the tone channel the
    // session's tones go to instead of the sound card and the one its lines for after the
    // session go to instead of standard error, if any, and whatever the user's own
    // shell handed the session open across exec: the settings a child inherits may name
    // such a descriptor (/dev/fd/N). The session's own descriptors are close-on-exec.
    ProcessStart start;
    start.path = path;
    start.arguments.push_back(path);
    start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
    start.descriptors = {{STDIN_FILENO, STDIN_FILENO}, {STDOUT_FILENO, STDOUT_FILENO}, {STDERR_FILENO, STDERR_FILENO}};
    if (const auto tones = channel_descriptor(settings().tones)) start.descriptors.push_back({*tones, *tones});
    if (const auto told = channel_descriptor(settings().notices)) start.descriptors.push_back({*told, *told});
    start.keep_inherited_descriptors = true;
    start.parent_death_signal = parent_death_signal;
    start.running_pid = &running_child;
    const StartedProcess started = start_process(start);
    int error = started.error;
    if (started.started()) {
        wait_for_process(started.pid);
        running_child = 0;
        // A child killed outright told nothing of what it left (a report kept on disk
        // while it printed): its lines are told now, before another child takes its place.
        tell_pending_notices_below();
    }
    m.nesting.depth = own_depth;
    if (m.nesting.start_refused) {
        m.nesting.start_refused = 0;
        if (error == 0) error = ENOMEM;
    }
    if (!m.scripted) session_backend().hand_terminal_to_child(m, false, joins_session);

    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (m.nesting.ending_status != 0) exit_process(m.nesting.ending_status);
    end_if_output_failed();  // the transcript could not take what was held for it
    return error;
}

}  // namespace zenola::pc
