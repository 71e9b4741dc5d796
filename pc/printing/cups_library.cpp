/*
 * Loads the library on the first call and fills a table of function pointers, which later calls
 * share. The table is handed out only when every name was found; otherwise the caller gets nullptr
 * and the reason.
 */
#include "pc/printing/cups_library.h"

#include <dlfcn.h>

namespace zenola::pc {
namespace {

constexpr const char* library_file = "libcups.so.2";

template <class Function>
bool bind(void* handle, Function& slot, const char* name) {
    slot = reinterpret_cast<Function>(dlsym(handle, name));
    return slot != nullptr;
}

bool load(CupsLibrary& c, std::string& why) {
    // The handle stays open after a successful load, because the pointers in the table are valid
    // only while the library is loaded.
    void* handle = dlopen(library_file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        why = error != nullptr ? error : std::string("cannot load ") + library_file;
        return false;
    }
    // The chain stops at the first name not found, so the slots after it stay null.
    const bool bound = bind(handle, c.server, "cupsServer") && bind(handle, c.ipp_port, "ippPort") &&
                       bind(handle, c.encryption, "cupsEncryption") && bind(handle, c.connect, "httpConnect2") &&
                       bind(handle, c.set_timeout, "httpSetTimeout") && bind(handle, c.close, "httpClose") &&
                       bind(handle, c.get_named_destination, "cupsGetNamedDest") &&
                       bind(handle, c.free_destinations, "cupsFreeDests") &&
                       bind(handle, c.create_job, "cupsCreateJob") &&
                       bind(handle, c.start_document, "cupsStartDocument") &&
                       bind(handle, c.write_request_data, "cupsWriteRequestData") &&
                       bind(handle, c.finish_document, "cupsFinishDocument") &&
                       bind(handle, c.last_error, "cupsLastError") &&
                       bind(handle, c.last_error_string, "cupsLastErrorString");
    if (!bound) why = std::string(library_file) + " lacks a function the suite uses";
    return bound;
}

}  // namespace

const CupsLibrary* cups_library(std::string& why) {
    static CupsLibrary library{};
    static std::string load_error;
    // A static initialiser runs once, even with several threads calling, so a failed load is not
    // tried again and its reason is repeated to later callers.
    static const bool loaded = load(library, load_error);
    why = load_error;
    return loaded ? &library : nullptr;
}

}  // namespace zenola::pc
