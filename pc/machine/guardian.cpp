#include "pc/machine/guardian.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "pc/machine/notices.h"

namespace zenola::pc::guardian {
namespace {

// In the guardian: the machine's lock once no program of the session holds it any more.
void wait_for_session_end(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) _exit(0);  // the session has ended and removed its machine already
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) _exit(0);
    }
}

// A fork that runs no other program: the guardian needs the program's own state as it is
// (the machine's mapping, the terminal's leave sequence), which an exec would lose.
[[noreturn]] void guard(const char* path, void (*at_session_end)()) {
    // None of the program's handlers, and none of the terminal's signals: the guardian
    // ends only with the session (or by a deliberate kill).
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        const bool ignored = signal_number == SIGHUP || signal_number == SIGINT || signal_number == SIGQUIT ||
                             signal_number == SIGTSTP || signal_number == SIGTTIN || signal_number == SIGTTOU ||
                             signal_number == SIGPIPE || signal_number == SIGWINCH;
        signal(signal_number, ignored ? SIG_IGN : SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    prctl(PR_SET_NAME, "zenola-guardian");
    // Only the terminal (standard input, output and error) stays open, and the channel the
    // session's told lines go to where one was named (ZENOLA_NOTICES): the guardian tells
    // them when every program was killed outright, and whoever reads the channel waits for
    // it there. A copy of the program's own lock would keep the guardian waiting for
    // itself, and any other pipe held open would keep its reader waiting for the guardian.
    const int told = notices::output_descriptor();
    if (told > 2) {
        if (told > 3) close_range(3, static_cast<unsigned>(told) - 1, 0);
        close_range(static_cast<unsigned>(told) + 1, ~0U, 0);
    } else {
        close_range(3, ~0U, 0);
    }
    wait_for_session_end(path);
    at_session_end();
    _exit(0);
}

}  // namespace

void hold_session(const char* path) {
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    // Shared: every program of the session holds it at once. Never waited for: a
    // program attaching to a session already over runs without it.
    if (fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) != 0) close(fd);
}

void start(const char* path, void (*at_session_end)()) {
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    const pid_t first = fork();
    if (first == 0) {
        // A session of its own, and (forked once more) no child of the program it guards.
        setsid();
        if (fork() == 0) guard(path, at_session_end);
        _exit(0);
    }
    if (first > 0) {
        while (waitpid(first, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace zenola::pc::guardian
