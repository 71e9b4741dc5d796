// The lines told for after the session (a report kept instead of printed, a fatal error
// report), held in the session's machine until the program that ends the session writes
// them on standard error, after it gave the terminal back. The machine's blocks are
// reserved when the session starts, so no full disk can drop a line; one that does not fit
// goes straight to standard error. Every function here is async-signal-safe.
//
// A program may also leave a pending line: told at the session's end (or as soon as its
// parent sees it gone) should the program die without settling it, by SIGKILL, which no
// handler sees. The printer port leaves one while a job is kept on disk as it prints.
#pragma once

#include <cstddef>

#include "console/machine/machine.h"

namespace zenola::pc::notices {

// Adds a line (without its line end). False when it is not kept: the machine has no room
// for it, or the session's lines were written out already.
bool store(Machine& m, const char* line, std::size_t length);

// Writes out every line stored and every pending line of a program that has gone, once.
void repeat(Machine& m);
// Whether the lines have been written out (the session's end has been seen to).
bool repeated(const Machine& m);

// The pending line of the program at `depth` (1 for the session's first), replacing the
// one it left before; too long a line is cut at the machine's room for it.
void set_pending(Machine& m, int depth, const char* line, std::size_t length);
// The pending line of the program at `depth`: told now (`tell`) or dropped.
void settle_pending(Machine& m, int depth, bool tell);
// Tells the pending lines of the programs from `depth` down, which have all ended.
void tell_pending_from(Machine& m, int depth);

}  // namespace zenola::pc::notices
