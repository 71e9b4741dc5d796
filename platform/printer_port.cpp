#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>

#include "platform/session.h"

extern char** environ;

namespace zenola::platform {
namespace {

bool program_on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path == nullptr ? "/usr/bin:/bin" : path);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat info {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(candidate.c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

// `lp` alone cannot tell whether a job will reach a printer: with no default queue it
// takes the whole report and only then fails, after the program has ended, and the report
// is lost. So the print queue is used only when lp names a destination: one set for it in
// the environment, or the system's default queue as lpstat reports it.
bool default_print_queue_exists() {
    if (!program_on_path("lp")) return false;
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char program[] = "lpstat";
    char option[] = "-d";
    char* argv[] = {program, option, nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string answer;
    if (failed == 0) {
        char buffer[256];
        ssize_t got = 0;
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
            if (got > 0) answer.append(buffer, static_cast<std::size_t>(got));
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(ends[0]);
    return answer.rfind("system default destination:", 0) == 0;
}

namespace {

PrinterPort* the_port = nullptr;

bool wait_until_writable(int fd, int limit_ms) {
    pollfd target{fd, POLLOUT, 0};
    for (;;) {
        const int ready = poll(&target, 1, limit_ms);
        if (ready < 0 && errno == EINTR) continue;
        return ready != 0;  // an error or a hang-up shows at the next write
    }
}

void close_the_port() {
    if (the_port != nullptr) the_port->close();
}

}  // namespace

PrinterDestination printer_destination(const std::string& setting, bool set, bool queue_available) {
    if (!set || setting.empty()) {
        if (queue_available) return {PrinterDestination::spooler, "", {"lp"}};
        return {PrinterDestination::file, "LPT1.PRN", {}};
    }
    if (setting.front() != '|') return {PrinterDestination::file, setting, {}};
    PrinterDestination spooler{PrinterDestination::spooler, "", {}};
    std::istringstream words(setting.substr(1));
    std::string word;
    while (words >> word) spooler.argv.push_back(word);
    return spooler;
}

PrinterStatus PrinterPort::send(std::string_view bytes) {
    if (fd_ < 0 && !open()) return PrinterStatus::time_out;
    while (!bytes.empty()) {
        const ssize_t n = write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_until_writable(fd_, busy_limit_ms_)) {
                stuck_ = true;
                return PrinterStatus::time_out;
            }
            continue;
        }
        if (n < 0) return errno == ENOSPC || errno == EDQUOT ? PrinterStatus::out_of_paper : PrinterStatus::io_error;
        if (n == 0) return PrinterStatus::io_error;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return PrinterStatus::ready;
}

void PrinterPort::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    // A spooler that stopped taking bytes may never end: it is left to itself rather
    // than waited for, so the program can still end.
    if (spooler_ > 0 && !stuck_) {
        while (waitpid(spooler_, nullptr, 0) < 0 && errno == EINTR) {
        }
        spooler_ = 0;
    }
}

bool PrinterPort::open() {
    // A spooler or reader that goes away must be a write error, not the end of us.
    std::signal(SIGPIPE, SIG_IGN);
    if (destination_.kind == PrinterDestination::file) {
        fd_ = ::open(destination_.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
    } else if (!start_spooler()) {
        return false;
    }
    if (fd_ < 0) return false;
    // A pipe or a device can stay busy for ever; writes that would wait are waited for
    // with a limit instead. Files on disk never wait.
    struct stat info {};
    if (fstat(fd_, &info) == 0 && !S_ISREG(info.st_mode)) fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return true;
}

bool PrinterPort::start_spooler() {
    const std::vector<std::string>& arguments = destination_.argv;
    if (arguments.empty()) return false;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // The spooler's own messages ("request id is ...") stay off the screen.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (failed != 0) {
        ::close(ends[1]);
        return false;
    }
    fd_ = ends[1];
    spooler_ = pid;
    return true;
}

PrinterStatus printer_send(std::string_view bytes) {
    if (bytes.empty()) return PrinterStatus::ready;
    if (the_port == nullptr) {
        the_port = new PrinterPort(
            printer_destination(settings().printer, settings().printer_set, default_print_queue_exists()));
        at_exit(close_the_port);
    }
    return the_port->send(bytes);
}

}  // namespace zenola::platform
