#include "console/printing/spooler.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>

#include "console/machine/calendar.h"
#include "console/machine/session.h"
#include "console/printing/bounded_write.h"

extern char** environ;

namespace zenola::platform {
namespace {

// The spooler running now, for a signal handler to end (0 when none).
volatile sig_atomic_t running_group = 0;

void end_running_group() { Spooler::end_running(); }

// The program's path as execvp would find it, looked up before the fork so that the
// child only makes async-signal-safe calls.
std::string find_program(const std::string& name) {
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

void sleep_ms(int ms) {
    const timespec pause{ms / 1000, (ms % 1000) * 1'000'000L};
    nanosleep(&pause, nullptr);
}

// Waits at most `limit_ms` for the process to end; its wait status, or -1 when it still runs.
int wait_for_end(pid_t pid, int limit_ms) {
    const std::int64_t deadline = monotonic_nanoseconds() / 1'000'000 + limit_ms;
    for (int pause = 1;; pause = pause < 50 ? pause * 2 : 50) {
        int status = 0;
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) return status;
        if (ended < 0 && errno != EINTR) return 0;  // no longer ours to wait for
        if (monotonic_nanoseconds() / 1'000'000 >= deadline) return -1;
        sleep_ms(pause);
    }
}

std::string status_text(int status) {
    if (WIFSIGNALED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return "ended with status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

Spooler::~Spooler() {
    if (pid_ > 0) end_now();
    if (input_ >= 0) close(input_);
    if (messages_ >= 0) close(messages_);
}

void Spooler::end_running() {
    const pid_t group = running_group;
    if (group > 0) kill(-group, SIGKILL);
}

bool Spooler::start(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        reason_ = "no spooler program named";
        return false;
    }
    name_ = argv.front();
    const std::string program = find_program(name_);
    if (program.empty()) {
        reason_ = name_ + ": no such program";
        return false;
    }
    int ends[2];
    int report[2];  // tells the parent why exec failed
    if (pipe2(ends, O_CLOEXEC) != 0 || pipe2(report, O_CLOEXEC) != 0) {
        reason_ = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    messages_ = memfd_create("spooler-messages", MFD_CLOEXEC);
    std::vector<char*> arguments;
    for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    const pid_t parent = getpid();
    // A spooler that does not read must not stop us: a write to a closed pipe is an error.
    std::signal(SIGPIPE, SIG_IGN);

    const pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);  // even a program killed outright takes its spooler along
        if (getppid() != parent) _exit(127);
        dup2(ends[0], STDIN_FILENO);
        const int quiet = messages_ >= 0 ? messages_ : open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execve(program.c_str(), arguments.data(), environ);
        const int why = errno;
        (void)!::write(report[1], &why, sizeof why);
        _exit(127);
    }
    close(ends[0]);
    close(report[1]);
    if (pid < 0) {
        reason_ = std::string("cannot start ") + name_ + ": " + std::strerror(errno);
        close(ends[1]);
        close(report[0]);
        return false;
    }
    setpgid(pid, pid);  // whichever of the two runs first, the group exists before it is used
    pid_ = pid;
    running_group = pid;
    at_fatal_signal(end_running_group);
    int why = 0;
    ssize_t got = 0;
    while ((got = read(report[0], &why, sizeof why)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof why)) {
        reason_ = "cannot start " + name_ + ": " + std::strerror(why);
        close(ends[1]);
        wait_for_end(pid_, 1000);
        pid_ = 0;
        running_group = 0;
        return false;
    }
    input_ = ends[1];
    // A pipe can stay full for ever; writes that would wait are waited for with a limit.
    fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
    return true;
}

PrinterStatus Spooler::write(std::string_view bytes, int busy_limit_ms, std::size_t& taken) {
    taken = 0;
    if (input_ < 0) return PrinterStatus::io_error;
    const int failure = write_within(input_, bytes, busy_limit_ms, taken);
    if (failure == 0) return PrinterStatus::ready;
    if (failure == ETIMEDOUT) {
        reason_ = name_ + " took no byte for " + seconds_text(busy_limit_ms);
        return PrinterStatus::time_out;
    }
    reason_ = name_ + " stopped reading";
    const std::string said = own_messages();
    if (!said.empty()) reason_ += ": " + said;
    return PrinterStatus::io_error;
}

bool Spooler::finish(int limit_ms) {
    if (input_ >= 0) close(input_);
    input_ = -1;
    if (pid_ <= 0) return false;
    const int status = wait_for_end(pid_, limit_ms);
    if (status == -1) {
        end_now();
        reason_ = name_ + " did not finish within " + seconds_text(limit_ms) + " and was ended";
        return false;
    }
    pid_ = 0;
    running_group = 0;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (reason_.empty()) {
        reason_ = name_ + " " + status_text(status);
        const std::string said = own_messages();
        if (!said.empty()) reason_ += ": " + said;
    }
    return false;
}

void Spooler::end_now() {
    kill(-pid_, SIGTERM);
    if (wait_for_end(pid_, 1000) == -1) {
        kill(-pid_, SIGKILL);
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    // Whatever else it started in its group goes with it.
    kill(-pid_, SIGKILL);
    pid_ = 0;
    running_group = 0;
}

// The last line the spooler wrote, which says why it failed.
std::string Spooler::own_messages() const {
    if (messages_ < 0) return "";
    const off_t size = lseek(messages_, 0, SEEK_END);
    if (size <= 0) return "";
    const off_t from = size > 4096 ? size - 4096 : 0;
    std::string text(static_cast<std::size_t>(size - from), '\0');
    const ssize_t got = pread(messages_, text.data(), text.size(), from);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text.substr(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
}

}  // namespace zenola::platform
