#include "pc/terminal/terminal_type.h"

#include <term.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace zenola::pc {
namespace {

constexpr std::string_view suggestion = "; run it in a terminal such as xterm, tmux or the Linux console";

std::string capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return "";
    return value;
}

// Whether the terminal places the cursor with ECMA-48's CUP, as every sequence the suite
// sends is ECMA-48's: its entry's cursor addressing, given a row and a column, must be
// exactly "ESC [ row ; column H" (counted from 1), padding aside. A VT52 and its kin take
// other sequences altogether.
bool takes_ecma48(const std::string& cup_sequence) {
    std::string sent = tiparm(cup_sequence.c_str(), 4, 9);
    for (std::size_t pad = sent.find("$<"); pad != std::string::npos; pad = sent.find("$<")) {
        const std::size_t end = sent.find('>', pad);
        sent.erase(pad, end == std::string::npos ? std::string::npos : end - pad + 1);
    }
    return sent == "\x1b[5;10H";
}

}  // namespace

TerminalType terminal_type() {
    TerminalType type;
    const char* term = std::getenv("TERM");
    const std::string name = term == nullptr ? "" : term;
    const std::string quoted = "TERM=\"" + name + "\"";
    std::string_view advice = suggestion;
    if (name.empty()) {
        type.refusal = "TERM is not set, so the terminal cannot be told how to show the screens";
    } else if (name == "dumb") {
        type.refusal = quoted + " is a terminal that cannot place the cursor or clear the screen";
    } else {
        int status = 0;
        if (setupterm(name.c_str(), STDOUT_FILENO, &status) != 0) {  // 0 is OK, as curses names it
            if (status == 0) advice = "";
            // Newer terminals (kitty, alacritty, foot, wezterm, ghostty, st) set names that
            // only Debian's larger collection of descriptions holds.
            type.refusal = status == 0 ? quoted + " names no terminal the terminfo database knows; install the "
                                                  "descriptions of more terminals (sudo apt install ncurses-term), "
                                                  "or set TERM=xterm-256color"
                                       : "the terminfo database is missing, so " + quoted + " cannot be looked up";
        } else {
            const std::string cup_sequence = capability("cup");
            if (cup_sequence.empty() || capability("clear").empty()) {
                type.refusal = quoted + " is a terminal that cannot place the cursor or clear the screen";
            } else if (!takes_ecma48(cup_sequence)) {
                type.refusal = quoted + " is a terminal that does not take the ANSI (ECMA-48) sequences the suite sends";
            }
            type.line_drawing = {capability("acsc"), capability("smacs"), capability("rmacs")};
            type.enable_line_drawing = capability("enacs");
            del_curterm(cur_term);
        }
    }
    if (!type.refusal.empty()) type.refusal += advice;
    return type;
}

}  // namespace zenola::pc
