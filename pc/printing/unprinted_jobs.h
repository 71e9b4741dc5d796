// Jobs that could not be printed, kept whole for the user instead of being lost: one file
// per job in $XDG_DATA_HOME/zenola/unprinted/ (else ~/.local/share/zenola/unprinted/),
// named by the date and time the job began, readable by the user alone. Where that folder
// cannot take a job (read-only, full, impossible to make), the file goes to the folder
// that holds the session's folder, else to $TMPDIR, as "zenola-unprinted-DATE.prn"; the
// line that tells of a kept job names its file wherever it is.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace zenola::pc {

// The folder kept jobs go to first (not created here).
std::string unprinted_folder();

// A new, empty file for a job begun at `when`, open for reading and writing: 0600, named
// "YYYY-MM-DD_HH-MM-SS.prn" by `when` in local time, with "-2", "-3", ... when that name is
// taken, in the first of the places above, from place number `first_place` on (0: the
// unprinted folder, made mode 0700 when missing; 1: the session folder's parent; 2:
// $TMPDIR), that takes it. fd -1 and why, naming the first place's failure, when none does.
struct NewKeptFile {
    int fd = -1;
    std::string path;
    std::string error;
    int place = 0;  // the number of the place it was made in
};
inline constexpr int kept_file_places = 3;
NewKeptFile create_kept_file(std::time_t when, int first_place = 0);

struct KeptFile {
    std::string path;   // the file the bytes are in, when kept
    std::string error;  // why they could not be kept, otherwise
    bool kept() const { return error.empty(); }
};

// Writes `bytes` to a new kept file (as a job kept while it prints is) and flushes it to
// the disk; a place whose disk does not take it whole goes on to the next, and a file no
// place took whole is removed.
KeptFile keep_in_unprinted_folder(std::string_view bytes, std::time_t when = std::time(nullptr));

// What the user is told of a job that was not printed: "WHO: report not printed (REASON);
// kept in FILE", or "... (REASON) and lost: WHY" when it could not be kept.
std::string unprinted_job_notice(std::string_view who, std::string_view reason, const KeptFile& file);

}  // namespace zenola::pc
