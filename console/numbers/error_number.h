// The numbers of the console errors: what a number rule that fails gives back, and what the
// fatal error report shows after "Error".
#pragma once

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

}  // namespace zenola
