// CUPS's client library, loaded when a program first prints to a queue rather than when it
// starts: it brings some thirty libraries of its own, which would cost every start of the
// satellite tool a few milliseconds, and a machine without it can still keep its reports.
#pragma once

#include <cups/cups.h>

#include <string>

namespace zenola::pc {

struct CupsLibrary {
    decltype(&::cupsServer) server;
    decltype(&::ippPort) ipp_port;
    decltype(&::cupsEncryption) encryption;
    decltype(&::httpConnect2) connect;
    decltype(&::httpSetTimeout) set_timeout;
    decltype(&::httpClose) close;
    decltype(&::cupsGetNamedDest) get_named_destination;
    decltype(&::cupsFreeDests) free_destinations;
    decltype(&::cupsCreateJob) create_job;
    decltype(&::cupsStartDocument) start_document;
    decltype(&::cupsWriteRequestData) write_request_data;
    decltype(&::cupsFinishDocument) finish_document;
    decltype(&::cupsLastError) last_error;
    decltype(&::cupsLastErrorString) last_error_string;
};

// The library, loaded at the first call; nullptr (and `why`) when it cannot be.
const CupsLibrary* cups_library(std::string& why);

}  // namespace zenola::pc
