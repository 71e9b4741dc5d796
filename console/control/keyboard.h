// The keyboard as the programs see it: a poll that never waits, and the break flag.
#pragma once

#include <string>

namespace zenola {

// "" when no key waits; one character for an ordinary key; code 0 and the scan code for
// an extended key. When the break flag is set and a key waits, the program ends instead.
std::string poll_key();

// Acts on the break flag if it is set: clears it, discards every waiting key and ends
// the program as end_program does. Called only at the points where the flag is examined.
void examine_break_flag();

}  // namespace zenola
