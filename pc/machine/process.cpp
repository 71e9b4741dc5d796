#include "pc/machine/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "pc/machine/calendar.h"

extern char** environ;

namespace zenola::pc {
namespace {

// Everything the child needs, made before the fork: between fork and exec the child
// makes only async-signal-safe calls, and allocates nothing.
struct Prepared {
    const ProcessStart& start;
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::vector<int> keep;  // the child's descriptors, sorted; the report's goes last
    int highest_target = -1;
};

std::vector<char*> pointers_to(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const auto& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

[[noreturn]] void report_and_exit(int report_fd, int error) {
    while (write(report_fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
    _exit(127);
}

// Closes every descriptor of the process but those of `keep` (sorted).
void close_all_but(const int* keep, std::size_t count) {
    unsigned int from = 0;
    rlimit limit{};
    const unsigned int open_limit = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                        ? static_cast<unsigned int>(limit.rlim_cur)
                                        : 65536;
    const auto close_between = [open_limit](unsigned int first, unsigned int last) {
        if (close_range(first, last, 0) == 0) return;
        for (unsigned int fd = first; fd <= last && fd < open_limit; ++fd) close(static_cast<int>(fd));
    };
    for (std::size_t i = 0; i < count; ++i) {
        const auto kept = static_cast<unsigned int>(keep[i]);
        if (kept > from) close_between(from, kept - 1);
        from = kept + 1;
    }
    close_between(from, ~0U);
}

// In the child between fork and exec. Never returns.
[[noreturn]] void become_child(Prepared& p, pid_t parent, int report_fd) {
    const ProcessStart& start = p.start;
    // None of the parent's handlers may run here, and nothing the parent ignores stays
    // ignored: every signal takes its default action (signals are still blocked).
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (signal_number != SIGKILL && signal_number != SIGSTOP) sigaction(signal_number, &standard, nullptr);
    }
    if (start.own_terminal_session) {
        if (setsid() < 0) report_and_exit(report_fd, errno);
    } else if (start.own_process_group) {
        if (setpgid(0, 0) != 0) report_and_exit(report_fd, errno);
    }
    if (start.parent_death_signal != 0) {
        if (prctl(PR_SET_PDEATHSIG, start.parent_death_signal) != 0) report_and_exit(report_fd, errno);
        if (getppid() != parent) _exit(127);  // the parent died before the signal was set
    }

    // Every source first goes above the numbers the child uses, so that placing one
    // never overwrites another that is still to be placed.
    const int above = p.highest_target + 1;
    report_fd = fcntl(report_fd, F_DUPFD_CLOEXEC, above);
    if (report_fd < 0) _exit(127);
    int moved[64];
    const std::size_t count = start.descriptors.size();
    for (std::size_t i = 0; i < count; ++i) {
        moved[i] = fcntl(start.descriptors[i].second, F_DUPFD_CLOEXEC, above);
        if (moved[i] < 0) report_and_exit(report_fd, errno);
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (dup2(moved[i], start.descriptors[i].first) < 0) report_and_exit(report_fd, errno);
    }
    p.keep.push_back(report_fd);  // above every target, so still in order; room reserved
    // The copies made above are close-on-exec: with inherited descriptors kept, exec alone
    // leaves just the targets and what was already open across exec.
    if (!start.keep_inherited_descriptors) close_all_but(p.keep.data(), p.keep.size());

    if (start.own_terminal_session && ioctl(STDIN_FILENO, TIOCSCTTY, 0) != 0) report_and_exit(report_fd, errno);
    if (!start.folder.empty() && chdir(start.folder.c_str()) != 0) report_and_exit(report_fd, errno);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(start.path.c_str(), p.argv.data(), start.environment ? p.envp.data() : environ);
    report_and_exit(report_fd, errno);
}

void keep_children_to_be_waited_for() {
    struct sigaction current {};
    sigaction(SIGCHLD, nullptr, &current);
    const bool ignored = (current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_IGN;
    if (!ignored && (current.sa_flags & SA_NOCLDWAIT) == 0) return;
    // A handler of the parent's stays; only what lets children vanish unwaited goes.
    current.sa_flags &= ~SA_NOCLDWAIT;
    if (ignored) current.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &current, nullptr);
}

void sleep_ms(int ms) {
    const timespec pause{ms / 1000, (ms % 1000) * 1'000'000L};
    nanosleep(&pause, nullptr);
}

}  // namespace

StartedProcess start_process(const ProcessStart& start) {
    keep_children_to_be_waited_for();
    Prepared p{start, pointers_to(start.arguments), {}, {}, -1};
    if (start.environment) p.envp = pointers_to(*start.environment);
    if (start.descriptors.size() > 64) return {-1, EMFILE};
    for (const auto& [target, source] : start.descriptors) {
        if (target < 0 || source < 0) return {-1, EBADF};
        p.keep.push_back(target);
        p.highest_target = std::max(p.highest_target, target);
    }
    std::sort(p.keep.begin(), p.keep.end());
    p.keep.erase(std::unique(p.keep.begin(), p.keep.end()), p.keep.end());
    p.keep.reserve(p.keep.size() + 1);

    // The child's errno comes back through this pipe when it cannot be started.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return {-1, errno};
    // No signal is handled between fork and exec: the child would run the parent's
    // handlers. Nor here before the child's pid is known to whoever passes signals on.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) become_child(p, parent, report[1]);
    const int fork_error = pid < 0 ? errno : 0;
    if (pid > 0) {
        // Whichever of the two runs first, the group exists before it is signalled.
        if (start.own_process_group && !start.own_terminal_session) setpgid(pid, pid);
        if (start.running_pid != nullptr) *start.running_pid = pid;
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return {-1, fork_error};
    }
    int error = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got != static_cast<ssize_t>(sizeof error)) return {pid, 0};  // exec closed the pipe
    wait_for_process(pid);
    if (start.running_pid != nullptr) *start.running_pid = 0;
    return {-1, error};
}

ProcessEnd ProcessEnd::from_wait_status(int status) {
    if (WIFSIGNALED(status)) return {true, WTERMSIG(status)};
    return {false, WEXITSTATUS(status)};
}

std::string ProcessEnd::text() const {
    if (unknown) return "ended with its status unknown";
    return (by_signal ? "ended by signal " : "ended with status ") + std::to_string(code);
}

ProcessEnd wait_for_process(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return ProcessEnd::not_known();
    }
    return ProcessEnd::from_wait_status(status);
}

std::optional<ProcessEnd> wait_for_process(pid_t pid, int limit_ms) {
    const std::int64_t deadline = monotonic_nanoseconds() / 1'000'000 + limit_ms;
    for (int pause = 1;; pause = pause < 50 ? pause * 2 : 50) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return ProcessEnd::from_wait_status(status);
        if (ended < 0 && errno != EINTR) return ProcessEnd::not_known();
        if (monotonic_nanoseconds() / 1'000'000 >= deadline) return std::nullopt;
        sleep_ms(pause);
    }
}

std::string program_in_path(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "/usr/local/bin:/usr/bin:/bin" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

}  // namespace zenola::pc
