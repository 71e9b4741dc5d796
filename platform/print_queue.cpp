/*
 * Sends a print job to a CUPS server as one raw document, handed on piece by piece. The job is
 * opened, written to and finished in that order; document_open_ guards it, set once the server
 * accepts the document and cleared by a failed write or by finishing. A failed step leaves its
 * text in reason_. For requests after the connection, timed_out_, set from the library's callback,
 * decides whether that text reports a silent server or quotes the library.
 */
#include "platform/print_queue.h"

#include <cups/cups.h>

#include <cstdlib>

#include "platform/bounded_write.h"

namespace zenola::platform {
namespace {

// Called by the library when a request has waited print_server_limit_ms: 0 gives up.
int give_up(http_t*, void* timed_out) {
    *static_cast<bool*>(timed_out) = true;
    return 0;
}

// An empty variable counts as unset. open() uses this to tell a machine with no default queue from
// a queue that was named but not found.
bool named_in_environment() {
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

std::string last_error() {
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? std::string(text) : std::string("the print server failed");
}

}  // namespace

PrintQueueJob::~PrintQueueJob() {
    if (server_ != nullptr) httpClose(server_);
}

std::string PrintQueueJob::no_answer() const {
    return "the print server at " + server_name_ + " did not answer within " + seconds_text(print_server_limit_ms);
}

bool PrintQueueJob::fail(const std::string& what) {
    reason_ = what;
    return false;
}

bool PrintQueueJob::open(const std::string& title) {
    const char* host = cupsServer();
    server_ = httpConnect2(host, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, print_server_limit_ms, nullptr);
    server_name_ = host;
    if (server_ == nullptr) return fail("no print server at " + server_name_ + ": " + last_error());
    httpSetTimeout(server_, print_server_limit_ms / 1000.0, give_up, &timed_out_);

    cups_dest_t* destination = cupsGetNamedDest(server_, nullptr, nullptr);
    if (destination == nullptr) {
        if (timed_out_) return fail(no_answer());
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND && !named_in_environment()) {
            return fail("no default print queue");
        }
        return fail(last_error());
    }
    // The name is copied before the destination is freed, because its text goes with it.
    queue_ = destination->name;
    cupsFreeDests(1, destination);

    const int job = cupsCreateJob(server_, queue_.c_str(), title.c_str(), 0, nullptr);
    if (job == 0) return fail(queue_ + ": " + (timed_out_ ? no_answer() : last_error()));
    if (cupsStartDocument(server_, queue_.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        return fail(queue_ + ": " + (timed_out_ ? no_answer() : last_error()));
    }
    document_open_ = true;
    return true;
}

PrinterStatus PrintQueueJob::write(std::string_view bytes) {
    // After a failed write the server is not asked again, and reason_ keeps the first fault.
    if (!document_open_) return PrinterStatus::time_out;
    if (cupsWriteRequestData(server_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        document_open_ = false;
        fail(queue_ + ": " + (timed_out_ ? no_answer() : last_error()));
        return PrinterStatus::time_out;  // the server stopped taking the document
    }
    return PrinterStatus::ready;
}

bool PrintQueueJob::finish() {
    if (!document_open_) return false;
    document_open_ = false;
    const ipp_status_t answer = cupsFinishDocument(server_, queue_.c_str());
    // IPP success codes run from 0 up to this value, so an answer with a mere remark, such as
    // ignored attributes, still counts as success.
    if (answer > IPP_STATUS_OK_EVENTS_COMPLETE) {
        reason_ = queue_ + ": " + (timed_out_ ? no_answer() : last_error());
        return false;
    }
    return true;
}

}  // namespace zenola::platform
