// Writing to a destination that may stop taking bytes (a pipe nobody reads, a printer
// offline): the descriptor is non-blocking and each wait for room is bounded.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zenola::pc {

// Writes all of `bytes`, waiting at most `limit_ms` each time the destination has no
// room. 0 when all is written, ETIMEDOUT when a wait ran out, else the write's errno;
// `written` tells how many bytes the destination took, kept up after each write so that a
// signal handler can read it while the wait goes on.
int write_within(int fd, std::string_view bytes, int limit_ms, std::size_t& written);

// A limit as the user reads it in a reason: "30 seconds", "0.2 seconds".
std::string seconds_text(int limit_ms);

}  // namespace zenola::pc
