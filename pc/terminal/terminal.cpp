#include "pc/terminal/terminal.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "pc/machine/clock.h"
#include "pc/machine/key_queue.h"
#include "pc/machine/session.h"
#include "pc/terminal/charset.h"
#include "pc/terminal/glyph_set.h"
#include "pc/terminal/key_decoder.h"
#include "pc/terminal/keyboard_handler.h"
#include "pc/terminal/raw_mode.h"
#include "pc/terminal/screen_renderer.h"
#include "pc/terminal/terminal_type.h"

namespace zenola::pc::terminal {
namespace {

// How long an idle key wait sleeps in poll() before the program gets control back. A key,
// a resize or a signal ends the sleep at once, so this only bounds how often an idle
// program wakes.
constexpr int idle_wait_ms = 100;

// The title's logo pauses 40 passes per block over about 150 blocks: 420 us a pass gives
// a logo of about 2.5 s.
constexpr std::int64_t counting_pass_ns = 420'000;

constexpr std::string_view enter_alternate_screen = "\x1b[?1049h\x1b[?25l";
// Colours back to the user's, the normal character set, the cursor on a fresh line below
// the screen's last row (where a terminal without an alternate screen goes on), shown,
// and the user's own screen back.
constexpr std::string_view reset_colours = "\x1b[0m";
constexpr std::string_view to_fresh_line_shown = "\x1b[25H\r\n\x1b[?25h\x1b[?1049l";

TerminalType type;
GlyphSet glyphs = unicode_glyphs();
KeyCharset key_charset_in_use;
// Made when the terminal is taken, so a signal handler can send it as it is.
char leave_sequence[128];
std::size_t leave_sequence_size = 0;

volatile sig_atomic_t screen_taken = 0;  // the leave sequence is still to be sent
Machine* entered_machine = nullptr;       // the machine of the session whose terminal this is
volatile sig_atomic_t window_changed = 0;
bool cursor_wanted_before_child = false;
// The video memory or the cursor may differ from what the terminal shows. Console
// operations only set it; the frame is sent when the program waits, so the terminal (or
// an sshd that forwards what it reads) never gets a screen in pieces.
bool frame_changed = false;

void on_window_change(int) { window_changed = 1; }

std::int64_t now_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Sends everything, waiting for the terminal when it is slow; async-signal-safe.
void write_all(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
        } else if (!(n < 0 && errno == EINTR)) {
            return;  // the terminal is gone: nothing more can be shown
        }
    }
}

void send(std::string_view bytes) { write_all(bytes.data(), bytes.size()); }

void measure_window(TerminalState& t) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        t.window_rows = size.ws_row;
        t.window_columns = size.ws_col;
    } else {
        t.window_rows = needed_rows;  // a terminal that does not say: take the least that works
        t.window_columns = screen_columns;
    }
}

// A resize since the last look: measure again and redraw everything, since the terminal
// may have moved, cut or cleared what it showed.
void follow_window_change(TerminalState& t) {
    if (!window_changed) return;
    window_changed = 0;
    measure_window(t);
    t.shown_valid = 0;
    t.small_window_notice = 0;
    t.hardware_cursor_row = 0;
}

// The terminal hung up: end as a hang-up signal would, never wait on it again.
[[noreturn]] void terminal_gone() {
    raise(SIGHUP);
    exit_process(1);
}

// Reads what the terminal has sent, without waiting, into the machine's pending bytes.
void read_available(TerminalState& t) {
    while (t.pending_length < sizeof t.pending) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (poll(&in, 1, 0) <= 0) return;
        const bool hung_up = (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
        if ((in.revents & POLLIN) == 0) {
            if (hung_up) terminal_gone();
            return;
        }
        const ssize_t n = read(STDIN_FILENO, t.pending + t.pending_length, sizeof t.pending - t.pending_length);
        if (n <= 0) {
            if (hung_up || (n < 0 && errno != EINTR && errno != EAGAIN)) terminal_gone();
            return;
        }
        t.pending_length = static_cast<std::uint8_t>(t.pending_length + n);
        t.pending_since_ns = static_cast<std::uint64_t>(now_ns());
    }
}

void take_keys(Machine& m) {
    read_available(m.terminal);
    handle_key_bytes(m, now_ns(), key_charset_in_use);
}

// What the terminal needs to show the frame, or nothing when it shows it already: the
// changes from what it shows, or the whole screen drawn again on a cleared window when
// that is shorter (a frame that began with clear_screen often shares little with the one
// before, and moving over old text costs more than erasing it).
std::string frame_bytes(Machine& m) {
    if (!frame_changed && !window_changed) return {};
    frame_changed = false;
    follow_window_change(m.terminal);
    TerminalState redrawn = m.terminal;
    std::string changes = render(m.video, m.cursor, m.terminal, glyphs);
    if (changes.empty() || !redrawn.shown_valid || redrawn.small_window_notice || !window_large_enough(redrawn)) {
        return changes;
    }
    redrawn.shown_valid = 0;
    std::string whole = render(m.video, m.cursor, redrawn, glyphs);
    if (whole.size() >= changes.size()) return changes;
    m.terminal = redrawn;
    return whole;
}

// The bytes that represent the screen's glyphs, from the locale's character set and the
// terminal's own line drawing.
void choose_glyphs() {
    const Charset charset = locale_charset();
    glyphs = charset.utf8 ? unicode_glyphs() : charset_glyphs(charset.bytes, type.line_drawing);
    key_charset_in_use = key_charset(charset);
    std::string leave(reset_colours);
    leave += glyphs.leave_alternate;
    leave += to_fresh_line_shown;
    leave_sequence_size = leave.copy(leave_sequence, sizeof leave_sequence);
}

bool uses_alternate_set() {
    for (const Glyph& glyph : glyphs.glyphs) {
        if (glyph.alternate) return true;
    }
    return false;
}

void send_leave_sequence() {
    screen_taken = 0;
    write_all(leave_sequence, leave_sequence_size);
}

// Whether this program is the one to put the whole terminal back: the first of the
// session's programs to ask (the screen left twice would move the shell's lines).
// Async-signal-safe.
bool claim_giving_back() {
    return entered_machine == nullptr || __atomic_exchange_n(&entered_machine->terminal.given_back, 1, __ATOMIC_ACQ_REL) == 0;
}

}  // namespace

bool available() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

std::string refusal() {
    type = terminal_type();
    return type.refusal;
}

void enter(Machine& m, bool first) {
    TerminalState& t = m.terminal;
    entered_machine = &m;
    raw_mode::take(t, first);
    struct sigaction action {};
    action.sa_handler = on_window_change;
    sigemptyset(&action.sa_mask);
    // Reads and writes elsewhere (the printer, the sound card) carry on across a resize;
    // poll() and nanosleep() are never restarted, so a resize still ends a key wait at once.
    action.sa_flags = SA_RESTART;
    sigaction(SIGWINCH, &action, nullptr);
    measure_window(t);
    choose_glyphs();
    screen_taken = 1;
    if (first) {
        t.shown_valid = 0;
        t.small_window_notice = 0;
        t.hardware_cursor_row = 0;
        t.hardware_cursor_shown = 0;
        t.hardware_attribute_known = 0;
        t.pending_length = 0;
    } else {
        t.child_attached = 1;
    }
    // A program runs with the cursor hidden; whatever the parent left unsent, or a cursor
    // shown for a program from outside the suite, goes with this program's first frame.
    t.cursor_visible = 0;
    frame_changed = true;
    if (first) {
        // The alternate screen comes with the session's screen drawn on it, in one write.
        std::string bytes(enter_alternate_screen);
        if (uses_alternate_set()) bytes += type.enable_line_drawing;
        send(bytes + frame_bytes(m));
    }
}

void leave(Machine& m, bool first) {
    // The last frame is sent: a child's stays for its parent, and a terminal without an
    // alternate screen keeps the session's last screen.
    std::string bytes = frame_bytes(m);
    if (first && screen_taken) {
        screen_taken = 0;
        if (claim_giving_back()) bytes.append(leave_sequence, leave_sequence_size);
        m.terminal.shown_valid = 0;
    }
    send(bytes);
    raw_mode::give_back(first);
}

void restore_after_signal(bool whole_terminal) {
    if (whole_terminal && screen_taken && claim_giving_back()) send_leave_sequence();
    raw_mode::restore_after_signal();
}

void restore_after_session(Machine& m) {
    entered_machine = &m;
    if (!screen_taken || !claim_giving_back()) return;
    send_leave_sequence();
    raw_mode::restore_after_signal();
}

void present(Machine& m) {
    take_keys(m);  // Ctrl+C is seen while a program draws, not only when it waits
    frame_changed = true;
}

void show_cursor(Machine& m, bool visible) {
    m.terminal.cursor_visible = visible ? 1 : 0;
    frame_changed = true;
}

void send_frame(Machine& m) { send(frame_bytes(m)); }

void send_drawing(Machine& m) {
    const TerminalState& t = m.terminal;
    if (!frame_changed && !window_changed) return;
    const Cell* cells = &m.video[0][0];
    if (t.shown_valid && std::equal(cells, cells + screen_rows * screen_columns, &t.shown[0][0])) {
        return;  // only the cursor moved: that goes with the next frame
    }
    send_frame(m);
}

void wait_for_key(Machine& m) {
    // A break already pending waits, like the program, for the next key; one that comes
    // now is handed back at once so the program can act on it.
    const bool break_pending = m.break_flag != 0;
    send_frame(m);
    take_keys(m);
    if (key_waiting(m) || (m.break_flag && !break_pending)) return;
    int timeout_ms = idle_wait_ms;
    if (m.terminal.pending_length > 0) {
        // The rest of an escape sequence may be on its way: wait out the Esc timeout only.
        const std::int64_t waited = now_ns() - static_cast<std::int64_t>(m.terminal.pending_since_ns);
        timeout_ms = static_cast<int>(std::clamp<std::int64_t>((escape_timeout_ns - waited) / 1'000'000 + 1, 1, idle_wait_ms));
    }
    pollfd in{STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, timeout_ms);  // a resize interrupts it
    send_frame(m);             // nothing unless the window changed meanwhile
    take_keys(m);
}

void hold_until_key(Machine& m) {
    send_frame(m);
    take_keys(m);
    discard_keys(m);
    const bool break_pending = m.break_flag != 0;
    while (!key_waiting(m) && !(m.break_flag && !break_pending)) wait_for_key(m);
    discard_keys(m);
    if (!break_pending) m.break_flag = 0;  // the Ctrl+C that ended the wait was only for it
}

// How long until just past the next boundary of the PC's clock tick, counted from local
// midnight, so that every reading after a wait that long shows the clock moved on.
std::int64_t until_next_tick_ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    const std::int64_t day_ns =
        ((static_cast<std::int64_t>(now.tv_sec) + local.tm_gmtoff) % 86400) * 1'000'000'000 + now.tv_nsec;
    const auto tick_ns = static_cast<std::int64_t>(clock_tick_seconds * 1e9);
    return tick_ns - day_ns % tick_ns + 200'000;
}

void wait_for_clock() {
    send_frame(machine());
    take_keys(machine());
    const std::int64_t sleep_ns = until_next_tick_ns();
    const timespec pause{static_cast<time_t>(sleep_ns / 1'000'000'000), static_cast<long>(sleep_ns % 1'000'000'000)};
    nanosleep(&pause, nullptr);
}

void wait_for_clock_or_key(Machine& m) {
    const bool break_pending = m.break_flag != 0;
    send_frame(m);
    take_keys(m);
    if (key_waiting(m) || (m.break_flag && !break_pending)) return;
    // The terminal's input wakes the wait; the rest of an escape sequence is waited for by
    // the next wait, as the key decoder's timeout says.
    pollfd in{STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, static_cast<int>((until_next_tick_ns() + 999'999) / 1'000'000));
    take_keys(m);
}

void hand_to_child(Machine& m, bool entering, bool joins_session) {
    TerminalState& t = m.terminal;
    if (entering) {
        // The child starts with the terminal as the session found it; it takes raw mode
        // itself. A program from outside the suite writes on the terminal as it finds it,
        // so it gets this frame first, with the cursor shown where the program's stands.
        // A program of the session draws from the same record of the terminal and keeps
        // the cursor hidden: what is unsent goes with its first frame, and a cursor shown
        // now would only be hidden again.
        cursor_wanted_before_child = t.cursor_visible != 0;
        if (!joins_session) {
            t.cursor_visible = 1;
            frame_changed = true;
            send_frame(m);
        }
        raw_mode::hand_over(t);
        t.child_attached = 0;
    } else {
        raw_mode::retake();
        t.cursor_visible = cursor_wanted_before_child ? 1 : 0;
        // A program of the session drew through the same record of the terminal, so only
        // what changes from here on is sent. A program from outside the suite may have
        // written anything anywhere: the next drawing is whole. Either way, where the
        // terminal's cursor stands is found again.
        if (!t.child_attached) {
            t.shown_valid = 0;
            t.hardware_attribute_known = 0;
        }
        t.child_attached = 1;  // to this program's own parent, this program is the child
        t.hardware_cursor_row = 0;
        frame_changed = true;
    }
}

void counting_pass() {
    send_frame(machine());
    // Paced against a deadline rather than slept pass by pass, so the logo takes the same
    // time however long each sleep overshoots; a pause after a break in the passes (the
    // program drew or waited meanwhile) starts afresh.
    static std::int64_t deadline = 0;
    const std::int64_t now = now_ns();
    if (now > deadline + 20 * counting_pass_ns) deadline = now;
    deadline += counting_pass_ns;
    const std::int64_t wait = deadline - now;
    if (wait <= 0) return;
    const timespec pause{static_cast<time_t>(wait / 1'000'000'000), static_cast<long>(wait % 1'000'000'000)};
    nanosleep(&pause, nullptr);
}

}  // namespace zenola::pc::terminal
