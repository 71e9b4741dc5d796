// The private folder that holds a session's machine file. Its name carries the process id
// of the session's first program, so that a folder whose program has gone (killed
// outright, with nothing left to remove it) can be told from a live session's and removed.
#pragma once

#include <string>
#include <string_view>

#include <sys/types.h>

namespace zenola::pc {

// The mkdtemp() template of a new session folder in `base` for the program `owner`.
std::string session_folder_template(const std::string& base, pid_t owner);

// The first program of the session whose folder has this name (the last part of its
// path), or 0 when the name is not a session folder's.
pid_t session_folder_owner(std::string_view name);

// Whether the process `pid` no longer exists. Async-signal-safe.
bool process_gone(pid_t pid);

// Removes this user's session folders in `base` whose first program no longer exists,
// with the machine file in them. A folder holding anything else is left as it is.
void remove_stale_session_folders(const std::string& base);

}  // namespace zenola::pc
