#include "platform/print_queue.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zenola::platform {
namespace {

// Called by the library when a request has waited print_server_limit_ms: 0 gives up.
int give_up(http_t*, void*) { return 0; }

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

PrinterStatus PrintQueueJob::fail(const std::string& what) {
    reason_ = what;
    return PrinterStatus::time_out;
}

PrinterStatus PrintQueueJob::open(const std::string& title) {
    const char* host = cupsServer();
    server_ = httpConnect2(host, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, print_server_limit_ms, nullptr);
    if (server_ == nullptr) {
        const int why = errno;
        // Nothing listening: no print server runs here, so there is no queue at all.
        if (why == ENOENT || why == ECONNREFUSED) {
            no_queue_ = true;
            reason_ = std::string("no print server at ") + host + ": " + std::strerror(why);
            return PrinterStatus::ready;
        }
        return fail(std::string("the print server at ") + host + " cannot be reached: " +
                    (why == 0 ? std::string("no answer") : std::strerror(why)));
    }
    httpSetTimeout(server_, print_server_limit_ms / 1000.0, give_up, nullptr);

    cups_dest_t* destination = cupsGetNamedDest(server_, nullptr, nullptr);
    if (destination == nullptr) {
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND && !named_in_environment()) {
            no_queue_ = true;
            reason_ = "no default print queue";
            return PrinterStatus::ready;
        }
        return fail(last_error());
    }
    queue_ = destination->name;
    cupsFreeDests(1, destination);

    const int job = cupsCreateJob(server_, queue_.c_str(), title.c_str(), 0, nullptr);
    if (job == 0) return fail(queue_ + ": " + last_error());
    if (cupsStartDocument(server_, queue_.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        return fail(queue_ + ": " + last_error());
    }
    document_open_ = true;
    return PrinterStatus::ready;
}

PrinterStatus PrintQueueJob::write(std::string_view bytes) {
    if (!document_open_) return PrinterStatus::time_out;
    if (cupsWriteRequestData(server_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        document_open_ = false;
        return fail(queue_ + ": " + last_error());
    }
    return PrinterStatus::ready;
}

bool PrintQueueJob::finish() {
    if (!document_open_) return false;
    document_open_ = false;
    const ipp_status_t answer = cupsFinishDocument(server_, queue_.c_str());
    if (answer > IPP_STATUS_OK_EVENTS_COMPLETE) {
        reason_ = queue_ + ": " + last_error();
        return false;
    }
    return true;
}

}  // namespace zenola::platform
