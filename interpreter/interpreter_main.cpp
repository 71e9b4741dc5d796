// The suite's command interpreter. Given "/C NAME" it runs NAME from the folder it lives
// in and returns when NAME has ended; a name it cannot find gets a line of its own on the
// shared screen, which stays two seconds or until a key. Without a command it reads command
// lines until EXIT.
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>

#include "console/control/held_report.h"
#include "console/control/program.h"
#include "console/screen/line_input.h"
#include "console/screen/screen.h"
#include "interpreter/program_folder.h"
#include "pc/backend/backend.h"
#include "pc/machine/child_process.h"
#include "pc/machine/clock.h"
#include "pc/machine/key_queue.h"
#include "pc/machine/session.h"

namespace {

std::string own_folder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/'));
}

// How long the line about a program that is not there stays for the user to read before the
// interpreter returns (and its caller clears the screen), in fine ticks of the session's
// clock: two seconds.
constexpr std::uint64_t reading_fine_ticks =
    static_cast<std::uint64_t>(2.0 / zenola::pc::fine_tick_seconds) + 1;

// Waits on the session's clock: real time in a terminal, where a key typed meanwhile ends
// the wait at once (the reader has read the line) and stays queued for the program that
// reads next, as a Ctrl+C does; the virtual clock in a scripted run, which moves on as it is
// waited for, so no key of the script is used and a script sees the whole two seconds.
void let_it_be_read() {
    auto& m = zenola::pc::machine();
    const std::uint64_t until = zenola::pc::session_fine_ticks() + reading_fine_ticks;
    const bool break_pending = m.break_flag != 0;
    while (zenola::pc::session_fine_ticks() < until && !zenola::pc::key_waiting(m) &&
           (break_pending || m.break_flag == 0)) {
        zenola::pc::wait_for_clock_or_key();
    }
}

// A line of the interpreter's own, at the start of a line of the screen.
void say(const std::string& line) {
    if (zenola::pc::machine().cursor.column != 1) zenola::print_newline();
    zenola::print_text(line);
    zenola::print_newline();
}

// A program of the suite itself that fails is a broken installation: the line is held until
// a key. Any other program's line is left on the screen, when the command was run for a
// caller, long enough to be read before the caller goes on.
void report(const std::string& line, const std::string& name, bool for_a_caller) {
    say(line);
    if (zenola::interpreter::is_suite_program(name)) {
        zenola::hold_report(line);
    } else if (for_a_caller) {
        let_it_be_read();
    }
}

void run_command(const std::string& folder, const std::string& command_line, bool for_a_caller) {
    const std::string name = zenola::interpreter::command_word(command_line);
    if (name.empty()) return;
    const auto program = zenola::interpreter::find_program(folder, name);
    if (!program) {
        const bool own = zenola::interpreter::is_suite_program(name);
        report("Program not found: " + name + (own ? "" : " (not part of this suite)"), name, for_a_caller);
        return;
    }
    if (zenola::pc::run_child(*program, {}) != 0) {
        report("Program could not be started: " + name, name, for_a_caller);
    }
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
    for (int i = 1; i < argc; ++i) tail += (i > 1 ? " " : "") + std::string(argv[i]);
    if (const auto command = zenola::interpreter::one_command(tail)) {
        run_command(folder, *command, true);
    } else {
        zenola::print_text("ZENOLA command interpreter: type a program's name to run it, EXIT to return.");
        zenola::print_newline();
        for (;;) {
            // A program run from here may have left the cursor inside its last line.
            if (zenola::pc::machine().cursor.column != 1) zenola::print_newline();
            const std::string line = zenola::input_text("ZENOLA>");
            if (is_exit(line)) break;
            run_command(folder, line, false);
        }
    }
    zenola::end_program();
}
