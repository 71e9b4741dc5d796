/*
 * Collects the program's output as one printer job and carries it to a file, a spooler program or
 * a queue. send records bytes in job_ first, opens the destination at the first bytes and hands
 * them on in batches; delivered_ marks how far that got, and a fault in fault_ stops further
 * delivery. close flushes, finishes the destination and keeps the whole job for the user if
 * anything failed. The signal path works from the same job_, delivered_ and closed_, so the order
 * in which these change matters.
 */
#include "console/printing/printer_port.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>

#include "console/machine/calendar.h"
#include "console/machine/session.h"
#include "console/printing/bounded_write.h"
#include "console/printing/unprinted_jobs.h"

namespace zenola::platform {
namespace {

// A full disk or an exhausted quota counts as out of paper; error numbers not listed here become
// io_error.
PrinterStatus status_of(int error) {
    if (error == 0) return PrinterStatus::ready;
    if (error == ETIMEDOUT) return PrinterStatus::time_out;
    if (error == ENOSPC || error == EDQUOT) return PrinterStatus::out_of_paper;
    return PrinterStatus::io_error;
}

// Opens a path for appending. A FIFO nobody reads yet, or a device that is not ready,
// would block the open: it is tried again until the busy limit.
int open_for_appending(const std::string& path, int limit_ms, int& error) {
    const std::int64_t deadline = monotonic_nanoseconds() / 1'000'000 + limit_ms;
    for (;;) {
        // O_NONBLOCK makes a FIFO without a reader fail at once with ENXIO, which lets the loop
        // keep its own time limit. O_NOCTTY keeps a terminal device from becoming the controlling
        // terminal.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd >= 0) return fd;
        error = errno;
        // Errors such as a missing folder end the wait at once. The deadline is checked after an
        // attempt, so a limit of 0 still tries once.
        if ((error != ENXIO && error != EAGAIN && error != EINTR) || monotonic_nanoseconds() / 1'000'000 >= deadline) {
            if (error == ENXIO || error == EAGAIN) error = ETIMEDOUT;
            return -1;
        }
        const timespec pause{0, 50'000'000};
        nanosleep(&pause, nullptr);
    }
}

// Null until the first non-empty printer_send. The hooks registered there use this pointer, so the
// port has to stay alive until the program ends.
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

// Without a setting the job goes to the queue. After "|" the words are split at white space and
// quotes have no meaning: "|lp -d office" gives "lp", "-d" and "office". A bare "|" gives no
// words, which Spooler::start refuses.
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
    // Set even if opening fails: send then does not try again, and close keeps the job instead of
    // returning early.
    opened_ = true;
    prepare_keeping_on_signal();
    switch (destination_.kind) {
        case PrinterDestination::file: {
            int error = 0;
            fd_ = open_for_appending(destination_.path, busy_limit_ms_, error);
            if (fd_ < 0) {
                reason_ = destination_.path + ": " + (error == ETIMEDOUT ? "not ready within " +
                          seconds_text(busy_limit_ms_) : std::strerror(error));
                return PrinterStatus::time_out;  // a destination that cannot be opened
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

// taken may be above zero even on a fault, since a file or spooler can accept part of the bytes.
// The queue counts all of them or none.
PrinterStatus PrinterPort::deliver(std::string_view bytes, std::size_t& taken) {
    taken = 0;
    switch (destination_.kind) {
        case PrinterDestination::file: {
            const int error = write_within(fd_, bytes, busy_limit_ms_, taken);
            if (error != 0) {
                reason_ = destination_.path + ": " + (error == ETIMEDOUT ? "took no byte for " +
                          seconds_text(busy_limit_ms_) : std::strerror(error));
            }
            return status_of(error);
        }
        case PrinterDestination::spooler: {
            const PrinterStatus status = spooler_.write(bytes, busy_limit_ms_, taken);
            if (status != PrinterStatus::ready) reason_ = spooler_.reason();
            return status;
        }
        case PrinterDestination::queue: {
            // Counting the bytes as taken lets the program print on without a fault; finish later
            // returns false, which makes close keep the report.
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

PrinterOutcome PrinterPort::hand_on(std::size_t up_to) {
    if (fault_ == PrinterStatus::ready && up_to > delivered_) {
        std::size_t taken = 0;
        fault_ = deliver(job_.bytes().substr(delivered_, up_to - delivered_), taken);
        // Added on a fault too: with 40 of 100 bytes delivered and 25 more accepted before an
        // error, delivered_ becomes 65.
        delivered_ += taken;
    }
    return {fault_, delivered_};
}

// A ready outcome means the bytes are recorded, not yet delivered. After a fault they are still
// appended, so the job kept at the end is complete.
PrinterOutcome PrinterPort::send(std::string_view bytes) {
    if (closed_ || bytes.empty()) return {fault_, delivered_};
    if (!job_.append(bytes)) {  // beyond any report: no more can be held, so none is taken
        if (fault_ == PrinterStatus::ready) reason_ = "the job is too large to hold";
        fault_ = PrinterStatus::io_error;
        return {fault_, delivered_};
    }
    if (!opened_) {
        fault_ = open();
        if (fault_ != PrinterStatus::ready) return {fault_, delivered_};
    }
    // Smaller amounts wait in job_ until enough has gathered, or until flush or close.
    if (job_.size() - delivered_ >= held_limit) return hand_on(job_.size());
    return {fault_, delivered_};
}

PrinterOutcome PrinterPort::flush() { return opened_ ? hand_on(job_.size()) : PrinterOutcome{fault_, delivered_}; }

// True only if the destination ended without error. A reason from an earlier fault is left
// standing, as it names the first cause.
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

void PrinterPort::close() {
    if (closed_ || !opened_) {
        closed_ = true;
        return;
    }
    flush();
    // finish() has to be the left operand: after a fault it must still close the file or end the
    // spooler, and the other order would skip it.
    const bool printed = finish() && fault_ == PrinterStatus::ready;
    // A signal meanwhile keeps the job itself: better twice than not at all.
    if (!printed) keep_unprinted_job(job_.bytes(), reason_.empty() ? std::string("the printer failed") : reason_);
    // Set last, because end_on_signal returns at once when closed_ is true and a signal during the
    // steps above would then lose the job.
    closed_ = true;
}

void PrinterPort::end_on_signal() {
    if (closed_ || !opened_) return;
    closed_ = true;
    const std::string_view job = job_.bytes();
    // Only a file without a fault is given the rest here. Spooler and queue jobs, and a file that
    // does not take everything in time, are kept whole, including the part already delivered.
    if (destination_.kind == PrinterDestination::file && fault_ == PrinterStatus::ready && fd_ >= 0) {
        std::size_t taken = 0;
        if (write_within(fd_, job.substr(delivered_), rest_on_signal_limit_ms, taken) == 0) return;
    }
    keep_on_signal(job, "the program was ended while it printed");
}

PrinterOutcome printer_send(std::string_view bytes) {
    // Empty text creates no port, so a program that prints nothing opens no destination and
    // registers no hooks.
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

}  // namespace zenola::platform
