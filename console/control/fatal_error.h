// The one way a console error ends a program: on a new line "Error", the number,
// " at pgm-ctr:" and the number of the place where it was found, then the steps of
// end_program.
#pragma once

#include "console/control/error_place.h"
#include "console/numbers/error_number.h"

namespace zenola {

// The exit status of a program that the fatal error report ended, so that whoever ran it
// can tell the failure from a normal end (0). Apart from 1 (the suite could not start or
// lost its output), 2 (a wrong argument or key script) and 3 (a key script used up).
inline constexpr int fatal_error_status = 4;

[[noreturn]] void fatal_error(int number, ErrorPlace place);

}  // namespace zenola
