// Where a report no one took is kept: the user's data folder, as the suite keeps a job
// its printer could not take ($XDG_DATA_HOME/zenola/unprinted/, else
// ~/.local/share/zenola/unprinted/), one file per job named by date and time, mode 0600.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace zenola::web {

std::string unprinted_folder();

// Moves (or copies, across file systems) the job file into the folder, under a name made
// of `when`; the kept file's path, or nothing when it could not be kept.
std::optional<std::string> keep_unprinted_job(const std::string& job_path, std::time_t when);

}  // namespace zenola::web
