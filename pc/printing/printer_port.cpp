#include "pc/printing/printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>

#include "pc/machine/calendar.h"
#include "pc/machine/session.h"
#include "pc/printing/bounded_write.h"
#include "pc/printing/unprinted_jobs.h"

namespace zenola::pc {
namespace {

// Opens a path for appending. A FIFO nobody reads yet, or a device that is not ready,
// would block the open: it is tried again until the busy limit.
int open_for_appending(const std::string& path, int limit_ms, int& error) {
    const std::int64_t deadline = monotonic_nanoseconds() / 1'000'000 + limit_ms;
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd >= 0) return fd;
        error = errno;
        if ((error != ENXIO && error != EAGAIN && error != EINTR) || monotonic_nanoseconds() / 1'000'000 >= deadline) {
            if (error == ENXIO || error == EAGAIN) error = ETIMEDOUT;
            return -1;
        }
        const timespec pause{0, 50'000'000};
        nanosleep(&pause, nullptr);
    }
}

std::string who_prints() { return program_name().empty() ? std::string("ZENOLA") : program_name(); }

PrinterPort* the_port = nullptr;

void close_the_port() {
    if (the_port != nullptr) the_port->close();
}

void flush_the_port() {
    if (the_port != nullptr) the_port->flush();
}

void end_the_port_on_signal() {
    if (the_port != nullptr) the_port->end_on_signal();
}

// How long a file may take the rest of a job while a signal ends the program.
constexpr int rest_on_signal_limit_ms = 1000;

}  // namespace

PrinterDestination printer_destination(const std::string& setting, bool set) {
    if (!set || setting.empty()) return {PrinterDestination::queue, "", {}};
    if (setting.front() != '|') return {PrinterDestination::file, setting, {}};
    PrinterDestination spooler{PrinterDestination::spooler, "", {}};
    std::istringstream words(setting.substr(1));
    std::string word;
    while (words >> word) spooler.argv.push_back(word);
    return spooler;
}

PrinterStatus PrinterPort::open() {
    opened_ = true;
    began_ = std::time(nullptr);
    const PrinterStatus status = open_destination();
    // A regular file holds what it took as safely as a copy would: its part of the job is
    // read back should the job have to be kept. Any other destination may lose what it
    // took (a spooler killed, a print server that drops the job), so the job is safe on
    // disk before the destination gets a byte, and the session names the file should this
    // program end without a word, even killed outright.
    if (reads_back_) {
        lost_on_signal_ = unprinted_job_notice(who_prints(), "the program was ended while it printed",
                                               {"", "its end, which " + destination_.path + " took no more of"});
    } else {
        job_.create(began_);
        set_pending_notice(kept_line("the program was ended while it printed"));
    }
    return status;
}

PrinterStatus PrinterPort::open_destination() {
    switch (destination_.kind) {
        case PrinterDestination::file: {
            int error = 0;
            fd_ = open_for_appending(destination_.path, busy_limit_ms_, error);
            if (fd_ < 0) {
                reason_ = destination_.path + ": " + (error == ETIMEDOUT ? "not ready within " +
                          seconds_text(busy_limit_ms_) : std::strerror(error));
                return PrinterStatus::time_out;  // a destination that cannot be opened
            }
            struct stat info {};
            if (fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
                reads_back_ = true;
                job_start_ = static_cast<std::uint64_t>(info.st_size);  // appended to: the job begins at its end
            }
            return PrinterStatus::ready;
        }
        case PrinterDestination::spooler:
            if (!spooler_.start(destination_.argv)) {
                reason_ = spooler_.reason();
                return PrinterStatus::time_out;
            }
            return PrinterStatus::ready;
        case PrinterDestination::queue:
            // No queue, or one that cannot take the job, is no fault of the printer the
            // program could act on: the whole report is kept for the user instead.
            only_kept_ = !queue_.open(title_);
            reason_ = queue_.reason();
            return PrinterStatus::ready;
    }
    return PrinterStatus::io_error;
}

PrinterStatus PrinterPort::deliver(std::string_view bytes, std::size_t& taken) {
    taken = 0;
    switch (destination_.kind) {
        case PrinterDestination::file: {
            const int error = write_within(fd_, bytes, busy_limit_ms_, taken);
            if (error != 0) {
                reason_ = destination_.path + ": " + (error == ETIMEDOUT ? "took no byte for " +
                          seconds_text(busy_limit_ms_) : std::strerror(error));
            }
            return printer_status_of(error);
        }
        case PrinterDestination::spooler: {
            const PrinterStatus status = spooler_.write(bytes, busy_limit_ms_, taken);
            if (status != PrinterStatus::ready) reason_ = spooler_.reason();
            return status;
        }
        case PrinterDestination::queue: {
            if (only_kept_) {
                taken = bytes.size();
                return PrinterStatus::ready;
            }
            const PrinterStatus status = queue_.write(bytes);
            if (status == PrinterStatus::ready) taken = bytes.size();
            reason_ = queue_.reason();
            return status;
        }
    }
    return PrinterStatus::io_error;
}

// The held piece: into the job's file first (unless a regular file reads it back), then
// to the destination unless it failed.
void PrinterPort::hand_on() {
    const std::string_view piece = held_.bytes();
    if (piece.empty()) return;
    if (!reads_back_) keep_ahead(piece);
    piece_taken_ = 0;
    if (fault_ == PrinterStatus::ready) fault_ = deliver(piece, piece_taken_);
    if (reads_back_ && fault_ != PrinterStatus::ready) {
        // A signal writes nothing more to a destination that failed: the count may move first.
        const std::size_t taken = piece_taken_;
        delivered_ += taken;
        piece_taken_ = 0;
        keep_from_destination();
        keep_ahead(piece.substr(taken));
    }
    // The piece leaves held_ before the offsets pass it, so that a signal in between finds
    // nothing held rather than a piece it would keep, or write, a second time.
    held_.clear();
    std::atomic_signal_fence(std::memory_order_seq_cst);
    held_at_ += piece.size();
    delivered_ += piece_taken_;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    piece_taken_ = 0;
}

void PrinterPort::keep_ahead(std::string_view bytes) {
    const bool was_whole = job_.whole();
    const std::string was_at = job_.path();
    job_.append(bytes);
    // Moved on to another place, or no longer whole: the line a kill would leave follows.
    if ((was_whole && !job_.whole()) || job_.path() != was_at) {
        set_pending_notice(kept_line("the program was ended while it printed"));
    }
}

// A regular file that failed, or a job that ends unprinted: the part of the job it took
// is read back into the job's file, which takes the rest of the job from here on. (A job
// whose file others appended to meanwhile reads back their bytes too.)
void PrinterPort::keep_from_destination() {
    reads_back_ = false;
    job_.create(began_);
    set_pending_notice(kept_line("the program was ended while it printed"));
    const int in = ::open(destination_.path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    std::string buffer(HeldBytes::capacity, '\0');
    std::uint64_t copied = 0;
    while (in >= 0 && copied < delivered_) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), delivered_ - copied));
        const ssize_t got = pread(in, buffer.data(), wanted, static_cast<off_t>(job_start_ + copied));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        if (!job_.append(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) break;
        copied += static_cast<std::uint64_t>(got);
    }
    if (copied < delivered_) job_.lose("cannot read back what " + destination_.path + " took");
    if (in >= 0) ::close(in);
    set_pending_notice(kept_line("the program was ended while it printed"));  // wherever it went
}

PrinterOutcome PrinterPort::send(std::string_view bytes) {
    if (closed_ || bytes.empty()) return {fault_, delivered_};
    if (!opened_) fault_ = open();
    while (!bytes.empty()) {
        if (held_.full()) hand_on();
        bytes.remove_prefix(held_.append(bytes));
    }
    if (held_.size() >= held_limit) hand_on();
    return {fault_, delivered_};
}

PrinterOutcome PrinterPort::flush() {
    if (opened_ && !closed_) hand_on();
    return {fault_, delivered_};
}

bool PrinterPort::finish() {
    switch (destination_.kind) {
        case PrinterDestination::file: {
            const bool closed = fd_ >= 0 && ::close(fd_) == 0;
            if (!closed && fault_ == PrinterStatus::ready) reason_ = destination_.path + ": " + std::strerror(errno);
            fd_ = -1;
            return closed;
        }
        case PrinterDestination::spooler: {
            // One that already refused bytes for the whole limit is not waited for again.
            const bool stuck = fault_ == PrinterStatus::time_out;
            const bool done = spooler_.finish(stuck ? 0 : busy_limit_ms_);
            if (fault_ == PrinterStatus::ready) reason_ = spooler_.reason();
            return done;
        }
        case PrinterDestination::queue: {
            if (only_kept_) return false;
            const bool done = queue_.finish();
            if (fault_ == PrinterStatus::ready) reason_ = queue_.reason();
            return done;
        }
    }
    return false;
}

// The line that tells the user of a job not printed: where it is kept, how much of it,
// or that it is lost.
std::string PrinterPort::kept_line(const std::string& why) const {
    KeptFile file{job_.path(), ""};
    if (!job_.created() || (!job_.whole() && job_.size() == 0)) {
        file = {"", job_.error()};
    } else if (!job_.whole()) {
        file = {"", "only its first " + std::to_string(job_.size()) + " bytes are kept in " + job_.path() + " (" +
                        job_.error() + ")"};
    }
    return unprinted_job_notice(who_prints(), why, file);
}

void PrinterPort::close() {
    if (closed_ || !opened_) {
        closed_ = true;
        return;
    }
    hand_on();
    const bool printed = finish() && fault_ == PrinterStatus::ready;
    closed_ = true;
    // A job printed is no longer named before its file goes: a kill in between leaves a
    // stray file rather than a line naming one that is not there.
    if (printed) {
        settle_pending_notice(false);
        job_.discard();
        return;
    }
    if (reads_back_) keep_from_destination();
    job_.keep();
    const std::string line = kept_line(reason_.empty() ? std::string("the printer failed") : reason_);
    if (job_.whole()) {
        tell_after_session(line);
    } else {
        // Not one place took the whole job: what was printed is lost, and the session ends
        // as one whose output was lost. An empty file keeps nothing worth naming.
        if (job_.created() && job_.size() == 0) job_.discard();
        note_report_lost(line);
    }
    settle_pending_notice(false);
}

void PrinterPort::end_on_signal() {
    if (closed_ || !opened_) return;
    closed_ = true;
    const std::string_view held = held_.bytes();
    if (!reads_back_) job_.append_from_signal(held, held_at_);
    // What the destination took counts the bytes of the piece being handed on as it takes them.
    const std::uint64_t taken_so_far = delivered_ + piece_taken_;
    if (destination_.kind == PrinterDestination::file && fault_ == PrinterStatus::ready && fd_ >= 0 &&
        taken_so_far >= held_at_) {
        const std::size_t from = static_cast<std::size_t>(std::min<std::uint64_t>(taken_so_far - held_at_, held.size()));
        std::size_t taken = 0;
        if (write_within(fd_, held.substr(from), rest_on_signal_limit_ms, taken) == 0) {
            settle_pending_notice(false);
            job_.discard();
            return;
        }
    }
    // Nothing may be read back or made from a signal handler: a regular file that took
    // no more tells what it lost.
    if (reads_back_) {
        tell_after_session_from_signal(lost_on_signal_.c_str());
        return;
    }
    settle_pending_notice(true);
}

PrinterOutcome printer_send(std::string_view bytes) {
    if (bytes.empty()) return {};
    if (the_port == nullptr) {
        the_port = new PrinterPort(printer_destination(settings().printer, settings().printer_set),
                                   program_name() + " report");
        at_exit(close_the_port);
        at_hand_over(flush_the_port);
        at_fatal_signal(end_the_port_on_signal);
    }
    return the_port->send(bytes);
}

PrinterOutcome printer_flush() { return the_port == nullptr ? PrinterOutcome{} : the_port->flush(); }

}  // namespace zenola::pc
