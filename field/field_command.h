// How a field command ends: its run either prints its whole output, or stops with one line
// on standard error beginning with the command's name. A bad argument or input is refused
// with status 2 before anything is printed; a run that cannot be done (missing data files,
// an output that cannot be written, memory) fails with status 1.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zenola::field {

inline constexpr int exit_failed = 1;
inline constexpr int exit_refused = 2;

// The one error a field command stops with: its line (without the command's name) and status.
struct CommandError : std::runtime_error {
    CommandError(const std::string& what, int status) : std::runtime_error(what), status(status) {}
    int status;
};

// A bad argument or input (status 2). `what` is the line after "zenola NAME: ".
[[noreturn]] void refuse(const std::string& what);

// The run cannot be done (status 1).
[[noreturn]] void fail(const std::string& what);

// Runs a command's body with argv's arguments (without the program's name) and returns the
// status to exit with: the body's own, or, when it throws, the status of the error after
// printing "COMMAND: what is wrong" on standard error (`command` is e.g. "zenola sun").
int run_field_command(const char* command, int argc, char** argv, int (*body)(const std::vector<std::string>& arguments));

}  // namespace zenola::field
