// The one way a console error ends a program: on a new line "Error", the number,
// " at pgm-ctr:" and the number of the place where it was found, then the steps of
// end_program.
#pragma once

#include "console/error_place.h"

namespace zenola {

// Error numbers the console raises.
namespace error {
inline constexpr int illegal_function_call = 5;
inline constexpr int overflow = 6;
inline constexpr int out_of_memory = 7;
inline constexpr int division_by_zero = 11;
inline constexpr int type_mismatch = 13;
inline constexpr int device_timeout = 24;
inline constexpr int out_of_paper = 27;
inline constexpr int internal_error = 51;
inline constexpr int file_not_found = 53;
inline constexpr int device_io_error = 57;
inline constexpr int too_many_files = 67;
inline constexpr int permission_denied = 75;
inline constexpr int path_not_found = 76;
}  // namespace error

// The exit status of a program that the fatal error report ended, so that whoever ran it
// can tell the failure from a normal end (0). Apart from 1 (the suite could not start or
// lost its output), 2 (a wrong argument or key script) and 3 (a key script used up).
inline constexpr int fatal_error_status = 4;

[[noreturn]] void fatal_error(int number, ErrorPlace place);

}  // namespace zenola
