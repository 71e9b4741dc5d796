// Jobs that could not be printed, kept whole for the user instead of being lost: one file
// per job in $XDG_DATA_HOME/zenola/unprinted/ (else ~/.local/share/zenola/unprinted/),
// named by the date and time it was kept, readable by the user alone.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace zenola::platform {

// The folder kept jobs go to (not created here).
std::string unprinted_folder();

struct KeptFile {
    std::string path;   // the file the bytes are in, when kept
    std::string error;  // why they could not be kept, otherwise
    bool kept() const { return error.empty(); }
};

// Writes `bytes` to a new file of the folder (made, mode 0700, when missing), named by
// `when` in local time, "YYYY-MM-DD_HH-MM-SS.prn", with "-2", "-3", ... when that name is
// taken; the file is 0600 and holds exactly the bytes.
KeptFile keep_in_unprinted_folder(std::string_view bytes, std::time_t when = std::time(nullptr));

// What the user is told of a job that was not printed: "WHO: report not printed (REASON);
// kept in FILE", or "... (REASON) and lost: WHY" when it could not be kept.
std::string unprinted_job_notice(std::string_view who, std::string_view reason, const KeptFile& file);

// Keeps a job that was not printed and tells the user once the suite has left the screen:
// "PROGRAM: report not printed (REASON); kept in FILE", or why it could not be kept.
// Returns the file's path ("" when it could not be kept).
std::string keep_unprinted_job(std::string_view bytes, std::string_view reason);

// For a job that may have to be kept from a signal handler, where nothing may be
// allocated: works out now the folder and the file name (by `when`) it would go to.
void prepare_keeping_on_signal(std::time_t when = std::time(nullptr));

// Keeps `bytes` from a signal handler (async-signal-safe) in the file prepared, and tells
// the user with `reason` once the suite has left the screen. Nothing when unprepared.
void keep_on_signal(std::string_view bytes, const char* reason);

}  // namespace zenola::platform
