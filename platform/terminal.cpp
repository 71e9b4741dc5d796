/*
 * Shows the machine's screen on a real terminal through escape sequences and turns the bytes typed
 * there into key events. enter() takes raw mode and leave() gives it back; the session's first
 * program also switches to the alternate screen and back. present() compares the video cells with
 * those last sent, kept in the machine's terminal state, and sends only the differences, so
 * whatever disturbs the real screen must clear shown_valid.
 */
#include "platform/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <string>

#include "platform/cp437.h"
#include "platform/key_queue.h"

namespace zenola::platform::terminal {
namespace {

// The terminal settings found at start, kept in statics so a signal handler can put
// them back without allocating.
struct termios saved_settings {};
volatile sig_atomic_t settings_saved = 0;
volatile sig_atomic_t on_alternate_screen = 0;

// Partial writes are continued and interrupted ones retried; on another error the rest is dropped.
// It allocates nothing, so restore_after_signal can use it too.
void write_all(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void write_text(const std::string& text) { write_all(text.data(), text.size()); }

void take_raw_mode() {
    struct termios current {};
    if (tcgetattr(STDIN_FILENO, &current) != 0) return;
    // Saved only the first time, so taking raw mode again after a child keeps the settings found
    // at start.
    if (!settings_saved) {
        saved_settings = current;
        settings_saved = 1;
    }
    struct termios raw = current;
    raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_cflag |= CS8;
    // With ISIG off, Ctrl+C raises no signal but arrives as byte 3, which wait_for_key turns into
    // the break flag.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
    // With both values 0, a read returns at once even when no byte is waiting.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
}

void give_back_raw_mode() {
    if (settings_saved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_settings);
}

}  // namespace

bool available() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

void enter(Machine& m, bool first) {
    take_raw_mode();
    if (first) {
        write_text("\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J");
        on_alternate_screen = 1;
        m.terminal.shown_valid = 0;
        m.terminal.cursor_visible = 0;
    }
}

void leave(Machine& m, bool first) {
    if (first && on_alternate_screen) {
        write_text("\x1b[0m\x1b[?25h\x1b[?1049l");
        on_alternate_screen = 0;
        m.terminal.shown_valid = 0;
    }
    give_back_raw_mode();
}

void restore_after_signal() {
    if (on_alternate_screen) {
        static const char text[] = "\x1b[0m\x1b[?25h\x1b[?1049l";
        write_all(text, sizeof text - 1);
    }
    // TCSANOW acts at once, where the ordinary way out waits for pending output and discards
    // unread input.
    if (settings_saved) tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
}

void present(Machine& m) {
    TerminalState& t = m.terminal;
    std::string out;
    if (!t.shown_valid) out += "\x1b[0m\x1b[2J";
    for (int r = 0; r < scrolling_rows; ++r) {
        for (int c = 0; c < screen_columns; ++c) {
            if (t.shown_valid && t.shown[r][c] == m.video[r][c]) continue;
            // The terminal counts from 1 and the video array from 0, so cell [0][0] goes to
            // position 1;1. The machine's cursor is sent as it stands.
            out += "\x1b[" + std::to_string(r + 1) + ";" + std::to_string(c + 1) + "H";
            out += cp437_glyph(m.video[r][c].code);
            t.shown[r][c] = m.video[r][c];
        }
    }
    t.shown_valid = 1;
    // Placed after the cells, because drawing them moves the terminal's cursor.
    if (t.cursor_visible) {
        out += "\x1b[" + std::to_string(m.cursor.row) + ";" + std::to_string(m.cursor.column) + "H";
    }
    write_text(out);
}

void show_cursor(Machine& m, bool visible) {
    m.terminal.cursor_visible = visible ? 1 : 0;
    write_text(visible ? "\x1b[?25h" : "\x1b[?25l");
    present(m);
}

void wait_for_key(Machine& m) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    // Waits at most 50 ms and may return with no key pushed, on a quiet terminal or an interrupted
    // poll, so a caller has to check the queue again.
    if (poll(&p, 1, 50) <= 0) return;
    unsigned char bytes[64];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    for (ssize_t i = 0; i < n; ++i) {
        const unsigned char b = bytes[i];
        if (b == 3) {
            m.break_flag = 1;
        } else if (b == '\n' || b == '\r') {
            push_key(m, {13, 0x1C});
        } else if (b == 127) {
            push_key(m, {8, 0x0E});
        } else if (b != 27 && b < 128) {
            push_key(m, {b, 0});
        }
    }
}

void wait_for_clock() {
    // 5,000,000 ns is 5 ms; a signal can cut the pause short.
    const timespec pause{0, 5'000'000};
    nanosleep(&pause, nullptr);
}

void hand_to_child(Machine& m, bool entering) {
    if (entering) {
        give_back_raw_mode();
    } else {
        // The child had the terminal in the meantime, so raw mode is taken again before the
        // changed cells are drawn.
        take_raw_mode();
        present(m);
    }
}

void counting_pass() {
    // Half a millisecond, a tenth of the pause in wait_for_clock.
    const timespec pause{0, 500'000};
    nanosleep(&pause, nullptr);
}

}  // namespace zenola::platform::terminal
