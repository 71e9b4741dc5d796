/*
 * Runs another program as a child and blocks until it has ended. The session and the terminal are
 * handed over before the spawn and the terminal is taken back after the wait, while the nesting
 * record in the shared Machine tells how deep the programs are stacked. The result is an error
 * number for a failed start, or 0; the child's own exit status is not passed on.
 */
#include "platform/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/session.h"
#include "platform/terminal.h"

extern char** environ;

namespace zenola::platform {
namespace {

volatile sig_atomic_t running_child = 0;

}  // namespace

void forward_signal_to_child(int signal_number) {
    const pid_t child = running_child;
    // The child stays in the parent's process group, so Ctrl+C at the terminal reaches it directly
    // and forwarding would deliver it twice. The test for a positive id matters because kill with
    // 0 signals the whole group.
    if (child > 0 && signal_number != SIGINT && signal_number != SIGQUIT) kill(child, signal_number);
}

int run_child(const std::string& path, const std::vector<std::string>& arguments) {
    Machine& m = machine();
    const std::uint8_t own_depth = m.nesting.depth;
    if (own_depth >= nesting_limit) return ENOMEM;  // as a PC out of memory for one more program
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The waiting parent neither acts on Ctrl+C nor dies of it; the child gets the
    // default handling back.
    struct sigaction ignore {}, old_interrupt {}, old_quit {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_interrupt);
    sigaction(SIGQUIT, &ignore, &old_quit);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals stay ignored across exec, so they must be reset explicitly for the child.
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t no_mask;
    sigemptyset(&no_mask);
    posix_spawnattr_setsigmask(&attributes, &no_mask);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    hand_over();
    if (!m.scripted) terminal::hand_to_child(m, true);
    pid_t child = 0;
    m.nesting.depth = static_cast<std::uint8_t>(own_depth + 1);
    m.nesting.start_refused = 0;
    int start_error = posix_spawn(&child, path.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (start_error == 0) {
        running_child = child;
        int status = 0;
        // A handled signal can interrupt the wait; leaving then would take the terminal back from
        // a running child.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        running_child = 0;
    }
    m.nesting.depth = own_depth;
    // Cleared before the spawn, so a nonzero value here was set during the run. A spawn error
    // keeps its own code.
    if (m.nesting.start_refused) {
        m.nesting.start_refused = 0;
        if (start_error == 0) start_error = ENOMEM;
    }
    if (!m.scripted) terminal::hand_to_child(m, false);

    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
    if (m.nesting.ending_status != 0) exit_process(m.nesting.ending_status);
    end_if_output_failed();  // the transcript could not take what was held for it
    return start_error;
}

}  // namespace zenola::platform
