#include "pc/printing/spooler.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdint>
#include <ctime>
#include <optional>

#include "pc/machine/calendar.h"
#include "pc/machine/process.h"
#include "pc/machine/session.h"
#include "pc/printing/bounded_write.h"

namespace zenola::pc {
namespace {

// The spooler running now, for a signal handler to end (0 when none).
volatile sig_atomic_t running_group = 0;

void end_running_group() { Spooler::end_running(); }

// The bytes of the job still in the pipe: what the spooler has not read.
int unread_bytes(int fd) {
    int unread = 0;
    return ioctl(fd, FIONREAD, &unread) == 0 ? unread : 0;
}

std::int64_t now_ms() { return monotonic_nanoseconds() / 1'000'000; }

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
    const std::string program = program_in_path(name_);
    if (program.empty()) {
        reason_ = name_ + ": no such program";
        return false;
    }
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        reason_ = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    messages_ = memfd_create("spooler-messages", MFD_CLOEXEC);
    const int quiet = messages_ >= 0 ? messages_ : open("/dev/null", O_WRONLY | O_CLOEXEC);
    // A spooler that does not read must not stop us: a write to a closed pipe is an error.
    std::signal(SIGPIPE, SIG_IGN);

    ProcessStart start;
    start.path = program;
    start.arguments = argv;
    start.descriptors = {{STDIN_FILENO, ends[0]}, {STDOUT_FILENO, quiet}, {STDERR_FILENO, quiet}};
    start.parent_death_signal = SIGKILL;  // even a program killed outright takes its spooler along
    start.own_process_group = true;
    start.running_pid = &running_group;
    const StartedProcess started = start_process(start);
    close(ends[0]);
    if (quiet != messages_) close(quiet);
    if (!started.started()) {
        reason_ = "cannot start " + name_ + ": " + std::strerror(started.error);
        close(ends[1]);
        return false;
    }
    pid_ = started.pid;
    at_fatal_signal(end_running_group);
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
    if (pid_ <= 0) {
        if (input_ >= 0) close(input_);
        input_ = -1;
        return false;
    }
    const std::int64_t deadline = now_ms() + limit_ms;
    std::optional<ProcessEnd> end;
    int left = 0;
    if (input_ >= 0) {
        // A spooler that ends while bytes of the job wait in the pipe has not printed the
        // job, whatever its status says; one that reads them all is told the job's end.
        for (int pause = 1; (left = unread_bytes(input_)) > 0; pause = pause < 50 ? pause * 2 : 50) {
            end = wait_for_process(pid_, 0);
            if (end || now_ms() >= deadline) break;
            const timespec wait{0, pause * 1'000'000L};
            nanosleep(&wait, nullptr);
        }
        close(input_);
        input_ = -1;
    }
    if (!end) end = wait_for_process(pid_, static_cast<int>(std::max<std::int64_t>(deadline - now_ms(), 0)));
    if (!end) {
        end_now();
        reason_ = name_ + " did not finish within " + seconds_text(limit_ms) + " and was ended";
        return false;
    }
    pid_ = 0;
    running_group = 0;
    if (left > 0) {
        if (reason_.empty()) reason_ = name_ + " " + end->text() + " with " + std::to_string(left) + " bytes of the job unread";
        return false;
    }
    if (end->succeeded()) return true;
    if (reason_.empty()) {
        reason_ = name_ + " " + end->text();
        const std::string said = own_messages();
        if (!said.empty()) reason_ += ": " + said;
    }
    return false;
}

void Spooler::end_now() {
    kill(-pid_, SIGTERM);
    if (!wait_for_process(pid_, 1000)) {
        kill(-pid_, SIGKILL);
        wait_for_process(pid_);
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

}  // namespace zenola::pc
