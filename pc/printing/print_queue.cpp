/*
 * Drives one raw print job through the CUPS library, held as a table of functions. open()
 * connects, looks up the default destination, creates the job and starts its document; write()
 * then streams bytes and finish() closes the document and reads the server's answer.
 * document_open_ ties these together: only a complete open() sets it, and without it the other two
 * send nothing. Each failing request leaves its explanation in reason_, worded by no_answer() if
 * the timeout callback has fired, otherwise by the library.
 */
#include "pc/printing/print_queue.h"

#include <cstdlib>

#include "pc/printing/bounded_write.h"
#include "pc/printing/cups_library.h"
#include "pc/terminal/charset.h"

namespace zenola::pc {
namespace {

// Called by the library when a request has waited print_server_limit_ms: 0 gives up.
int give_up(http_t*, void* timed_out) {
    *static_cast<bool*>(timed_out) = true;
    return 0;
}

bool named_in_environment() {
    // A variable set to an empty string counts as not set: LPDEST="" with PRINTER="lp1" still
    // gives true, through the second one.
    for (const char* variable : {"LPDEST", "PRINTER"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

std::string last_error(const CupsLibrary& cups) {
    const char* text = cups.last_error_string();
    // The library's words are UTF-8, in the user's language: shown in the locale's own
    // character set, as everything the suite writes is.
    return text != nullptr && *text != '\0' ? in_locale_charset(text) : std::string("the print server failed");
}

}  // namespace

PrintQueueJob::~PrintQueueJob() {
    if (server_ != nullptr) cups_->close(server_);
}

std::string PrintQueueJob::no_answer() const {
    return "the print server at " + server_name_ + " did not answer within " + seconds_text(print_server_limit_ms);
}

bool PrintQueueJob::fail(const std::string& what) {
    reason_ = what;
    return false;
}

bool PrintQueueJob::open(const std::string& title) {
    std::string why;
    cups_ = cups_library(why);
    if (cups_ == nullptr) return fail("the print server's library cannot be used: " + why);
    const CupsLibrary& cups = *cups_;
    const char* host = cups.server();
    server_ = cups.connect(host, cups.ipp_port(), nullptr, AF_UNSPEC, cups.encryption(), 1, print_server_limit_ms,
                           nullptr);
    server_name_ = host;
    if (server_ == nullptr) return fail("no print server at " + server_name_ + ": " + last_error(*cups_));
    // The library takes seconds, so 5000 ms becomes 5.0. It also keeps the address of timed_out_,
    // so this object must stay where it is while the connection is open.
    cups.set_timeout(server_, print_server_limit_ms / 1000.0, give_up, &timed_out_);

    cups_dest_t* destination = cups.get_named_destination(server_, nullptr, nullptr);
    if (destination == nullptr) {
        if (timed_out_) return fail(no_answer());
        // If a variable did name a queue, the library's own message is given instead, since a
        // default was asked for but not found.
        if (cups.last_error() == IPP_STATUS_ERROR_NOT_FOUND && !named_in_environment()) {
            return fail("no default print queue");
        }
        return fail(last_error(*cups_));
    }
    // The name is copied because freeing the destination frees its strings too.
    queue_ = destination->name;
    cups.free_destinations(1, destination);

    const int job = cups.create_job(server_, queue_.c_str(), title.c_str(), 0, nullptr);
    if (job == 0) return fail(queue_ + ": " + (timed_out_ ? no_answer() : last_error(*cups_)));
    if (cups.start_document(server_, queue_.c_str(), job, title.c_str(), CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
        return fail(queue_ + ": " + (timed_out_ ? no_answer() : last_error(*cups_)));
    }
    document_open_ = true;
    return true;
}

PrinterStatus PrintQueueJob::write(std::string_view bytes) {
    if (!document_open_) return PrinterStatus::time_out;
    if (cups_->write_request_data(server_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
        // A later finish() now returns false without a request, and reason_ keeps this first
        // cause.
        document_open_ = false;
        fail(queue_ + ": " + (timed_out_ ? no_answer() : last_error(*cups_)));
        return PrinterStatus::time_out;  // the server stopped taking the document
    }
    return PrinterStatus::ready;
}

bool PrintQueueJob::finish() {
    if (!document_open_) return false;
    document_open_ = false;
    const ipp_status_t answer = cups_->finish_document(server_, queue_.c_str());
    // IPP success codes are the lowest values, up to this one; anything above it means the job was
    // not accepted.
    if (answer > IPP_STATUS_OK_EVENTS_COMPLETE) {
        reason_ = queue_ + ": " + (timed_out_ ? no_answer() : last_error(*cups_));
        return false;
    }
    return true;
}

}  // namespace zenola::pc
