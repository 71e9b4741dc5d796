// The lines told for after the session (a report kept instead of printed, a fatal error
// report), held in the session's machine until the program that ends the session writes
// them on standard error, after it gave the terminal back. The machine's blocks are
// reserved when the session starts, so no full disk can drop a line; lines that do not fit
// are counted, and the session's end says how many (a scripted run, with no screen to
// spoil, tells them at once). Every function here is async-signal-safe.
//
// A program may also leave a pending line: told at the session's end (or as soon as its
// parent sees it gone) should the program die without settling it, by SIGKILL, which no
// handler sees. The printer port leaves one while a job is kept on disk as it prints.
#pragma once

#include <cstddef>

#include "pc/machine/machine.h"

namespace zenola::pc::notices {

// Adds a line (without its line end). False when it is not kept: the machine has no room
// for it, or the session's lines were written out already.
bool store(Machine& m, const char* line, std::size_t length);

// Stores the line, or tells it at once when it is too late to store it (or when it does
// not fit in a scripted run); one that does not fit in a terminal run is counted.
void tell(Machine& m, const char* line, std::size_t length);
// Writes the line and its line end out now (on standard error, or the channel), in one write, so that the lines
// of different programs never mix (past 8 KiB a line is cut).
void tell_now(const char* line, std::size_t length);

// Where the lines are written out: standard error, unless the session names a channel of
// its own for them.
void set_output(int fd);

// The descriptor the lines go to (standard error unless set_output named another).
int output_descriptor();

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
