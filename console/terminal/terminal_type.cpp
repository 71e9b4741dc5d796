/*
 * Asks terminfo whether the terminal named by TERM can show the screens and gathers its
 * line-drawing strings. A terminal that cannot serve comes back with the reason in refusal, and an
 * empty refusal means it can be used. The terminfo entry is loaded, read and released within the
 * one call.
 */
#include "console/terminal/terminal_type.h"

#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace zenola::platform {
namespace {

constexpr std::string_view suggestion = "; run it in a terminal such as xterm, tmux or the Linux console";

// Null (the capability is absent) and -1 (not a string capability) both become an empty string, so
// callers test only for empty.
std::string capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
    return value;
}

}  // namespace

TerminalType terminal_type() {
    TerminalType type;
    const char* term = std::getenv("TERM");
    const std::string name = term == nullptr ? "" : term;
    const std::string quoted = "TERM=\"" + name + "\"";
    if (name.empty()) {
        type.refusal = "TERM is not set, so the terminal cannot be told how to show the screens";
    } else if (name == "dumb") {
        type.refusal = quoted + " is a terminal that cannot place the cursor or clear the screen";
    } else {
        int status = 0;
        // Given a status pointer, setupterm returns on failure instead of ending the program.
        if (setupterm(name.c_str(), STDOUT_FILENO, &status) != 0) {  // 0 is OK, as curses names it
            type.refusal = status == 0 ? quoted + " names no terminal the terminfo database knows"
                                       : "the terminfo database is missing, so " + quoted + " cannot be looked up";
        } else {
            if (capability("cup").empty() || capability("clear").empty()) {
                type.refusal = quoted + " is a terminal that cannot place the cursor or clear the screen";
            }
            type.line_drawing = {capability("acsc"), capability("smacs"), capability("rmacs")};
            type.enable_line_drawing = capability("enacs");
            // Comes last: it frees the entry that tigetstr reads from, and the strings kept above
            // are copies.
            del_curterm(cur_term);
        }
    }
    if (!type.refusal.empty()) type.refusal += suggestion;
    return type;
}

}  // namespace zenola::platform
