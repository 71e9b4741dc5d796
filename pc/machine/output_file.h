// The files the settings name for what a session puts out (the transcript, the tone log,
// the printer file): opened for appending, only when they are the user's to write, and
// never waited on for ever. A FIFO is given a short while to find a reader.
#pragma once

#include <string>
#include <string_view>
#include <variant>

namespace zenola::pc {

// How long an output that is a FIFO may go without a reader before it is refused.
inline constexpr int fifo_reader_wait_ms = 500;

// An open output's descriptor, or why it cannot be written.
using OpenedOutput = std::variant<int, std::string>;

// Opens `path` to append to, creating a missing file (mode 0644). Refused: a folder, a
// regular file of another user, a FIFO with no reader after fifo_reader_wait_ms, and any
// path the system cannot open for writing.
OpenedOutput open_output(const std::string& path);

// The same check for an output that is opened later by its own code (the printer): a
// missing file is created and removed again, so that nothing is left behind when nothing
// is written. The descriptor of an existing one stays open (-1 for a missing one), which
// keeps a FIFO's reader from seeing its end between the programs of the session.
OpenedOutput check_output(const std::string& path);

// Writes all of `bytes`; false (with errno set) when the output takes no more.
bool write_whole(int fd, std::string_view bytes);

}  // namespace zenola::pc
