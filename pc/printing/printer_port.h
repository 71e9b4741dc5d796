// The first parallel printer port. Where its bytes go is the destination ZENOLA_PRINTER
// names: a file or device path (appended to), "|program args..." (a spooler fed through a
// pipe), or, with no setting, the system's default print queue. What one program prints
// is one job: its destination is opened at the first byte and the job ends when the
// program does. Bytes are handed on in pieces of whole lines and more (when a few
// kilobytes are held, when the program waits for a key, before a child takes over, at the
// end), not byte by byte; a fault is reported as the printer status it stands for.
// Nothing printed is lost: each piece is written to the job's file on disk before the
// destination gets it (a regular file, which holds what it took itself, is read back
// instead when the job must be kept), and the file is removed once the destination has
// taken the whole job; a job not printed whole (at open, while printing, when it ended,
// or because the program was killed meanwhile) stays there and the user is told where.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "pc/printing/held_bytes.h"
#include "pc/printing/job_file.h"
#include "pc/printing/print_queue.h"
#include "pc/printing/printer_status.h"
#include "pc/printing/spooler.h"

namespace zenola::pc {

struct PrinterDestination {
    enum Kind { file, spooler, queue } kind = file;
    std::string path;                // file: where the bytes are appended
    std::vector<std::string> argv;   // spooler: the program and its arguments
    bool operator==(const PrinterDestination&) const = default;
};

// The destination of a setting. "|program args..." is split on blanks into an argument
// vector (no shell ever sees it); any other text is a path. With no setting (or an empty
// one): the default print queue.
PrinterDestination printer_destination(const std::string& setting, bool set);

// How long a printer may refuse to take the next byte (a spooler that does not read, a
// device that is offline, a FIFO nobody opens) before the send is a time-out, as a
// parallel port's busy line is; and how long a spooler is waited for when the job ends.
inline constexpr int printer_busy_limit_ms = 30'000;

// What a send did: the status, and how many bytes of the job the destination has taken
// so far (on a fault, the byte at that offset is the one refused).
struct PrinterOutcome {
    PrinterStatus status = PrinterStatus::ready;
    std::uint64_t taken = 0;
};

class PrinterPort {
public:
    explicit PrinterPort(PrinterDestination destination, std::string title = "report",
                         int busy_limit_ms = printer_busy_limit_ms)
        : destination_(std::move(destination)), title_(std::move(title)), busy_limit_ms_(busy_limit_ms) {}
    ~PrinterPort() { close(); }
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // Takes bytes of the job; hands on what is held once it is held_limit bytes or more.
    PrinterOutcome send(std::string_view bytes);
    // Hands on everything held.
    PrinterOutcome flush();

    static constexpr std::size_t held_limit = 4096;
    // Ends the job: the rest is handed on, the destination closed (a spooler waited for
    // at most the busy limit, then ended), and the job's file removed when it was printed
    // whole, or named to the user when not.
    void close();

    // Why the job was not printed whole ("" while it goes well).
    const std::string& reason() const { return reason_; }

    // The program is ended by a signal before its job is done (async-signal-safe): what
    // is held goes to the job's file; a file destination gets the rest too (and the job's
    // file goes), and a job for a spooler or a queue, which will not be printed now, is
    // named to the user as kept.
    void end_on_signal();

    // Where the job is kept while it prints ("" before it began, or when no place took it).
    const std::string& job_path() const { return job_.path(); }

private:
    PrinterStatus open();
    PrinterStatus open_destination();
    PrinterStatus deliver(std::string_view bytes, std::size_t& taken);
    void hand_on();
    void keep_ahead(std::string_view bytes);
    void keep_from_destination();
    bool finish();
    std::string kept_line(const std::string& why) const;

    PrinterDestination destination_;
    std::string title_;
    int busy_limit_ms_;
    bool opened_ = false;
    bool closed_ = false;
    JobFile job_;                 // the job on disk, until it is known printed
    HeldBytes held_;              // printed, not yet in the job's file nor handed on
    std::uint64_t held_at_ = 0;   // the offset in the job of held_'s first byte
    std::uint64_t delivered_ = 0; // bytes [0, delivered_) of the job taken by the destination
    std::size_t piece_taken_ = 0; // and of the piece being handed on, counted as each write takes them
    std::time_t began_ = 0;       // when the job began, which names its file
    bool reads_back_ = false;     // a regular file: what it took is read back should the job be kept
    std::uint64_t job_start_ = 0; // where the job begins in that file
    std::string lost_on_signal_;  // what a signal's end tells when that file takes no more
    PrinterStatus fault_ = PrinterStatus::ready;  // the destination failed: nothing more goes to it
    std::string reason_;         // why the job is not printed
    bool only_kept_ = false;     // no queue could take the job: it is kept, and the program goes on
    int fd_ = -1;                // file destination
    Spooler spooler_;
    PrintQueueJob queue_;
};

// Sends bytes to the session's printer (a port opened at the first byte, closed when the
// program ends and flushed when a child takes over).
PrinterOutcome printer_send(std::string_view bytes);
// Hands on what the session's printer holds.
PrinterOutcome printer_flush();

}  // namespace zenola::pc
