// The keyboard handler of the terminal backend: the bytes read from the terminal and kept
// in the machine become key events in the keyboard queue, and Ctrl+C the break flag.
// Free of I/O: the time comes in, so it tests without a terminal or a clock.
#pragma once

#include <cstdint>

#include "pc/machine/machine.h"
#include "pc/terminal/key_decoder.h"

namespace zenola::pc {

// Decodes the machine's pending terminal bytes (m.terminal.pending, read at
// m.terminal.pending_since_ns) as far as the keyboard queue has room. Ctrl+C sets the
// break flag wherever it stands, however full the queue is. Keys that find the queue full
// wait among the pending bytes; when those are full as well the program is not reading
// keys, and they are dropped, as a PC's full keyboard buffer drops them (a sequence cut
// off at the end is kept for its rest). Bytes from 0x80 up are read in `charset`.
void handle_key_bytes(Machine& m, std::int64_t now_ns, const KeyCharset& charset = {});

}  // namespace zenola::pc
