// The file that holds a session's machine. Every later program of the session maps it
// and trusts what it finds there, so a program attaches only to a file that is safe (the
// user's own private regular file, in a folder no one else can write) and sound (every
// field within the range of the code that reads it); anything else is refused.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "pc/machine/machine.h"

namespace zenola::pc {

// The first field of `m` that a program could not work with, as a reason for the user
// ("its cursor stands outside the screen"), or nothing when every field is sound.
std::optional<std::string> machine_fault(const Machine& m);

// Why a machine file is not attached to.
struct MachineFileRefusal {
    bool missing = false;  // there is no file at all: the session it named has ended
    std::string reason;
};

// Opens, checks and maps the machine file at `path` for reading and writing.
std::variant<Machine*, MachineFileRefusal> attach_machine_file(const std::string& path);

// Lets go of a machine mapped by attach_machine_file.
void release_machine_file(Machine* machine);

}  // namespace zenola::pc
