#include "console/machine/child_process.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "console/machine/program_mark.h"
#include "console/machine/session.h"

extern char** environ;

namespace zenola::platform {
namespace {

volatile sig_atomic_t running_child = 0;

// How long a program ending by a signal gives its child to end the same way before it is
// killed outright. The programs of a session run at most a few deep, so everything below
// a program killed from outside has gone well within a second.
constexpr long child_grace_ms = 300;

// The signal every child gets when the program that started it dies, however it dies: as
// when the terminal goes away, it ends the child, and a program of the suite puts the
// terminal back on its way out.
constexpr int parent_death_signal = SIGHUP;

// In the child between fork and exec: only async-signal-safe calls. Never returns.
[[noreturn]] void become_child(pid_t parent, const char* path, char* const* argv, int report_fd) {
    // None of the parent's handlers may run here; the child gets the default handling of
    // every signal the parent catches or ignores for itself.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        struct sigaction old {};
        if (sigaction(signal_number, nullptr, &old) != 0) continue;
        const bool own_handler = old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN;
        const bool parent_ignores = signal_number == SIGINT || signal_number == SIGQUIT ||
                                    signal_number == SIGPIPE || signal_number == parent_death_signal;
        if (own_handler || (parent_ignores && old.sa_handler == SIG_IGN)) {
            struct sigaction standard {};
            standard.sa_handler = SIG_DFL;
            sigemptyset(&standard.sa_mask);
            sigaction(signal_number, &standard, nullptr);
        }
    }
    int error = 0;
    if (prctl(PR_SET_PDEATHSIG, parent_death_signal) != 0) {
        error = errno;
    } else if (getppid() != parent) {
        _exit(127);  // the parent died before the signal was set: nothing to run for
    }
    sigset_t no_mask;
    sigemptyset(&no_mask);
    sigprocmask(SIG_SETMASK, &no_mask, nullptr);
    if (error == 0) {
        execve(path, argv, environ);
        error = errno;
    }
    while (write(report_fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

// The errno the child reported before it ended, or 0 once exec closed the pipe.
int start_error(int report_fd) {
    int error = 0;
    ssize_t n = 0;
    while ((n = read(report_fd, &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

void pause_ms(long ms) {
    const timespec pause{0, ms * 1'000'000};
    nanosleep(&pause, nullptr);
}

}  // namespace

void end_child_after_signal(int signal_number) {
    const pid_t child = running_child;
    if (child <= 0) return;
    // Ctrl+C and Ctrl+\ are the child's alone; the waiting parent never acts on them.
    if (signal_number == SIGINT || signal_number == SIGQUIT) return;
    const int saved = errno;
    kill(child, signal_number);
    int status = 0;
    long waited = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (waited >= child_grace_ms) {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        pause_ms(10);
        waited += 10;
    }
    running_child = 0;
    errno = saved;
}

int run_child(const std::string& path, const std::vector<std::string>& arguments) {
    Machine& m = machine();
    const std::uint8_t own_depth = m.nesting.depth;
    if (own_depth >= nesting_limit) return ENOMEM;  // as a PC out of memory for one more program
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The child's errno comes back through this pipe when it cannot be started.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;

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
    // No signal is handled between fork and exec: the child would run the parent's handlers.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        become_child(parent, path.c_str(), argv.data(), report[1]);
    }
    const int fork_error = child < 0 ? errno : 0;
    if (child > 0) running_child = child;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    close(report[1]);
    int error = fork_error;
    if (child > 0) {
        error = start_error(report[0]);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        running_child = 0;
    }
    close(report[0]);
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

}  // namespace zenola::platform
