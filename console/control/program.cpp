#include "console/control/program.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/control/fatal_error.h"
#include "console/control/keyboard.h"
#include "console/control/sound.h"
#include "pc/backend/backend.h"
#include "pc/machine/child_process.h"
#include "pc/machine/session.h"

extern char** environ;

namespace zenola {
namespace {

std::function<void()> reset_variables;

// The entry named exactly COMSPEC (upper case), its value without leading blanks.
std::optional<std::string> command_interpreter() {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "COMSPEC=", 8) == 0) {
            std::string_view value(*entry + 8);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            return std::string(value);
        }
    }
    return std::nullopt;
}

bool folder_exists(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    return access(path.substr(0, slash).c_str(), F_OK) == 0;
}

// The error for why the command interpreter could not be started.
int start_failure_error(int start_errno, const std::string& path) {
    switch (start_errno) {
        case ENOENT:
            return folder_exists(path) ? error::file_not_found : error::path_not_found;
        case ENOTDIR:
            return error::path_not_found;
        case EMFILE:
        case ENFILE:
            return error::too_many_files;
        case EACCES:
        case EPERM:
            return error::permission_denied;
        case ENOMEM:
        case E2BIG:
            return error::out_of_memory;
        default:
            return error::internal_error;
    }
}

}  // namespace

void start_program(std::string_view name, pc::SessionRole role) {
    pc::start_session(name, role);
    // A program starts at the cursor its parent left, but with no scroll held back: that
    // belonged to the parent's last print.
    pc::machine().cursor.pending_wrap = 0;
}

void register_variables(std::function<void()> reset) { reset_variables = std::move(reset); }

void shell(std::string_view command) {
    const auto interpreter = command_interpreter();
    if (!interpreter) fatal_error(error::illegal_function_call, ErrorPlace::shell_without_interpreter);
    std::vector<std::string> arguments;
    if (!command.empty()) arguments.push_back("/C " + std::string(command.substr(0, 255)));

    wait_until_sound_idle();
    auto& m = pc::machine();
    const pc::Cursor own_cursor = m.cursor;
    const std::uint8_t own_break = m.break_flag;
    const int start_errno = pc::run_child(*interpreter, arguments);
    m.cursor = own_cursor;  // the child's output stays; our next print goes on from our cursor
    // A Ctrl+Break the child saw but never acted on was the child's, and ends with it.
    m.break_flag = own_break;
    pc::present();
    if (start_errno != 0) fatal_error(start_failure_error(start_errno, *interpreter), ErrorPlace::shell_start);
}

void clear_variables() {
    examine_break_flag();
    if (reset_variables) reset_variables();
    stop_sound();
}

void end_program(int exit_status) {
    wait_until_sound_idle();
    pc::present();
    pc::exit_process(exit_status);
}

}  // namespace zenola
