// A spooler program a report is fed to through a pipe ("|program args..." in
// ZENOLA_PRINTER): started with an argument vector, never a shell; its own messages kept
// off the screen (the last one becomes the reason when it fails); its exit status counts.
// It runs in a process group of its own, which is ended with the program however the
// program ends, so no spooler outlives its session.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "pc/printing/printer_status.h"

namespace zenola::pc {

class Spooler {
public:
    Spooler() = default;
    ~Spooler();
    Spooler(const Spooler&) = delete;
    Spooler& operator=(const Spooler&) = delete;

    // Starts the program with its input on a pipe; false (and reason()) when it cannot.
    bool start(const std::vector<std::string>& argv);

    // Hands bytes on, waiting at most `busy_limit_ms` for the spooler to take each
    // piece: a time-out past it, an I/O error when it stopped reading. `taken` tells how
    // many it took.
    PrinterStatus write(std::string_view bytes, int busy_limit_ms, std::size_t& taken);

    // Ends its input and waits at most `limit_ms` for it to end; one that does not is
    // ended. True when it ended by itself with status 0.
    bool finish(int limit_ms);

    const std::string& reason() const { return reason_; }

    // Ends the spooler at once, from a signal handler too.
    static void end_running();

private:
    void end_now();
    std::string own_messages() const;

    std::string name_;
    int input_ = -1;     // the pipe's end we write to
    int messages_ = -1;  // what the spooler wrote on its standard output and error
    pid_t pid_ = 0;
    std::string reason_;
};

}  // namespace zenola::pc
