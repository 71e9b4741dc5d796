// The first parallel printer port: the destination ZENOLA_PRINTER names (a file or device
// path, appended to; or "|program args...", a spooler fed through a pipe), opened at the
// first byte and kept open until the program ends. Bytes are handed on as they are sent;
// a fault is reported as the printer status it stands for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zenola::platform {

enum class PrinterStatus { ready, time_out, out_of_paper, io_error };

struct PrinterDestination {
    enum Kind { file, spooler } kind = file;
    std::string path;                // file: where the bytes are appended
    std::vector<std::string> argv;   // spooler: the program and its arguments
    bool operator==(const PrinterDestination&) const = default;
};

// The destination of a setting. "|program args..." is split on blanks into an argument
// vector (no shell ever sees it); any other text is a path. With no setting (or an empty
// one): the default print queue through `lp` when `queue_available` (lp is installed and
// has a destination), else LPT1.PRN here.
PrinterDestination printer_destination(const std::string& setting, bool set, bool queue_available);

// lp is installed and has somewhere to send a job: LPDEST or PRINTER names a queue, or
// lpstat reports a system default destination.
bool default_print_queue_exists();

// How long a printer may refuse to take the next byte (a spooler that does not read, a
// device that is offline) before the send is a time-out, as a parallel port's busy line is.
inline constexpr int printer_busy_limit_ms = 30'000;

// One open destination. Opened at the first byte; closing a spooler's input ends the job
// and waits for the spooler, which then submits it.
class PrinterPort {
public:
    explicit PrinterPort(PrinterDestination destination, int busy_limit_ms = printer_busy_limit_ms)
        : destination_(std::move(destination)), busy_limit_ms_(busy_limit_ms) {}
    ~PrinterPort() { close(); }
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    PrinterStatus send(std::string_view bytes);
    void close();

private:
    bool open();
    bool start_spooler();

    PrinterDestination destination_;
    int busy_limit_ms_;
    int fd_ = -1;
    int spooler_ = 0;  // process id of the spooler, 0 when none
    bool stuck_ = false;  // the destination timed out: it is not waited for when closed
};

// The status after sending `bytes` to the session's printer: ready, or the fault met
// (bytes before the fault have reached the destination). A destination that cannot be
// opened, or that takes no byte for printer_busy_limit_ms, is a time-out, a full disk out
// of paper, any other failure (a spooler that died included) an I/O error.
PrinterStatus printer_send(std::string_view bytes);

}  // namespace zenola::platform
