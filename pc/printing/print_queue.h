// A job on the system's default print queue, through the print server's own library
// (libcups): the default destination as the library finds it (LPDEST, PRINTER, the
// user's lpoptions, the server's default), one job whose document is sent as it is
// printed, and the server's answer when the document is closed. Every request to the
// server is bounded by print_server_limit_ms, so a server that does not answer never
// stalls the suite.
#pragma once

#include <string>
#include <string_view>

#include "pc/printing/printer_status.h"

typedef struct _http_s http_t;

namespace zenola::pc {

struct CupsLibrary;

inline constexpr int print_server_limit_ms = 5'000;

class PrintQueueJob {
public:
    PrintQueueJob() = default;
    ~PrintQueueJob();
    PrintQueueJob(const PrintQueueJob&) = delete;
    PrintQueueJob& operator=(const PrintQueueJob&) = delete;

    // Finds the queue, creates the job and starts its document. False when there is no
    // queue at all (no server, no default destination) or the queue cannot take the job
    // (unknown, rejecting, the server not answering).
    bool open(const std::string& title);

    // Sends bytes of the document: a time-out when the server stops taking them.
    PrinterStatus write(std::string_view bytes);

    // Closes the document; true when the server accepted the job.
    bool finish();

    // Why the job is not printed, in the library's words.
    const std::string& reason() const { return reason_; }

private:
    bool fail(const std::string& what);
    std::string no_answer() const;

    const CupsLibrary* cups_ = nullptr;
    http_t* server_ = nullptr;
    std::string server_name_;
    bool timed_out_ = false;  // a request waited the whole limit and was given up
    std::string queue_;
    bool document_open_ = false;
    std::string reason_;
};

}  // namespace zenola::pc
