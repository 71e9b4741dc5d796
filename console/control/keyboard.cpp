/*
 * Turns queued key events into strings, looking at the break flag only once a key waits.
 */
#include "console/control/keyboard.h"

#include "console/control/program.h"
#include "pc/backend/backend.h"
#include "pc/machine/key_queue.h"
#include "pc/machine/session.h"

namespace zenola {

void examine_break_flag() {
    auto& m = pc::machine();
    if (!m.break_flag) return;
    // Flag and keys are cleared first, as nothing after end_program runs.
    m.break_flag = 0;
    pc::discard_keys(m);
    end_program();
}

std::string poll_key() {
    auto& m = pc::machine();
    if (!pc::key_waiting(m)) pc::wait_for_key();
    if (!pc::key_waiting(m)) return "";
    examine_break_flag();
    const pc::KeyEvent key = *pc::pop_key(m);
    if (key.character != 0) return std::string(1, static_cast<char>(key.character));
    // The braced list keeps the leading zero, so the length is 2.
    return std::string{'\0', static_cast<char>(key.scan)};
}

}  // namespace zenola
