// Finding a program by name in the suite's program folder, as a DOS user names it:
// letter case does not matter, and a name is only ever a file name, never a path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zenola::interpreter {

// The command word of a command line: "/C NAME ARGS" or "NAME ARGS" gives NAME.
std::string command_word(std::string_view command_line);

// Strips a leading "/C " (either case) from the interpreter's command tail.
std::optional<std::string> one_command(std::string_view tail);

// Whether `name` (either case) is one of the suite's own programs, whose absence is a
// broken installation rather than a program the user has not bought.
bool is_suite_program(std::string_view name);

// The path of the program `name` in `folder`, or nothing when there is none. Names with
// a slash, and "." or "..", never match: the folder is the only place searched.
std::optional<std::string> find_program(const std::string& folder, std::string_view name);

}  // namespace zenola::interpreter
