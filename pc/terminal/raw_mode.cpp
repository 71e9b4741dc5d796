#include "pc/terminal/raw_mode.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

namespace zenola::pc::raw_mode {
namespace {

static_assert(sizeof(termios) <= sizeof(TerminalState::session_settings));

// Kept in statics so that a signal handler can use them without allocating.
termios found_settings{};     // what this process found when it started
termios session_settings{};   // what the session found, put back from signals
termios raw_settings{};
volatile sig_atomic_t taken = 0;

termios raw_from(const termios& base) {
    termios raw = base;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

// Every change applies at once and drops nothing: keys typed ahead stay for the program.
void apply(const termios& settings) { tcsetattr(STDIN_FILENO, TCSANOW, &settings); }

}  // namespace

void take(TerminalState& t, bool first) {
    if (tcgetattr(STDIN_FILENO, &found_settings) != 0) return;
    if (first || !t.session_settings_saved) {
        std::memcpy(t.session_settings, &found_settings, sizeof found_settings);
        t.session_settings_saved = 1;
    }
    std::memcpy(&session_settings, t.session_settings, sizeof session_settings);
    raw_settings = raw_from(found_settings);
    apply(raw_settings);
    taken = 1;
}

void hand_over(const TerminalState& t) {
    if (!taken) return;
    // The settings the session found, echo included: a child from outside the suite reads
    // lines as it would from a shell; one of the suite takes raw mode again at once.
    termios settings{};
    std::memcpy(&settings, t.session_settings, sizeof settings);
    apply(settings);
}

void retake() {
    if (taken) apply(raw_settings);
}

void give_back(bool first) {
    if (!taken) return;
    taken = 0;
    tcsetattr(STDIN_FILENO, first ? TCSAFLUSH : TCSANOW, &found_settings);
}

void restore_after_signal() {
    if (taken) tcsetattr(STDIN_FILENO, TCSANOW, &session_settings);
}

}  // namespace zenola::pc::raw_mode
