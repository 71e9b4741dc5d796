// The suite's command interpreter. Given "/C NAME" it runs NAME from the folder it lives
// in and returns when NAME has ended; a name it cannot find gets a one-line message on
// the shared screen. Without a command it reads command lines until EXIT.
#include <unistd.h>

#include <climits>
#include <string>

#include "console/held_report.h"
#include "console/line_input.h"
#include "console/machine/child_process.h"
#include "console/machine/session.h"
#include "console/program.h"
#include "console/screen.h"
#include "interpreter/program_folder.h"

namespace {

std::string own_folder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/'));
}

// A program of the suite itself that is missing is a broken installation: the message is
// held for the user to read. Any other program's is a brief line, as on the PC.
void say(const std::string& line, const std::string& name = {}) {
    zenola::print_text(line);
    zenola::print_newline();
    if (zenola::interpreter::is_suite_program(name)) zenola::hold_report(line);
}

void run_command(const std::string& folder, const std::string& command_line) {
    const std::string name = zenola::interpreter::command_word(command_line);
    if (name.empty()) return;
    const auto program = zenola::interpreter::find_program(folder, name);
    if (!program) {
        say("Program not found: " + name, name);
        return;
    }
    if (zenola::platform::run_child(*program, {}) != 0) say("Program could not be started: " + name, name);
}

bool is_exit(const std::string& line) {
    const std::string word = zenola::interpreter::command_word(line);
    return word.size() == 4 && (word[0] | 0x20) == 'e' && (word[1] | 0x20) == 'x' && (word[2] | 0x20) == 'i' &&
           (word[3] | 0x20) == 't';
}

}  // namespace

int main(int argc, char** argv) {
    zenola::start_program("COMMAND.EXE");
    const std::string folder = own_folder();
    std::string tail;
    // GCC 12 at -O3 warns of an overlapping copy inside std::string for this literal,
    // that cannot overlap (a false positive of GCC 12); clang has no -Wrestrict.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
#ifndef __clang__
#pragma GCC diagnostic pop
#endif
    if (const auto command = zenola::interpreter::one_command(tail)) {
        run_command(folder, *command);
    } else {
        say("ZENOLA command interpreter: type a program's name to run it, EXIT to return.");
        for (;;) {
            // A program run from here may have left the cursor inside its last line.
            if (zenola::platform::machine().cursor.column != 1) zenola::print_newline();
            const std::string line = zenola::input_text("ZENOLA>");
            if (is_exit(line)) break;
            run_command(folder, line);
        }
    }
    zenola::end_program();
}
