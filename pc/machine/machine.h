// The PC under the console: everything that on real hardware lives outside any one
// program (video memory, cursor, keyboard buffer, break flag, clock) and so must be
// shared by every program of a session. The struct is placed in a file mapped into
// memory by each process; it therefore holds no pointers and only fixed-size fields.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace zenola::pc {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int scrolling_rows = 24;      // rows 1..24 scroll; row 25 never does
inline constexpr std::uint8_t text_attribute = 7;  // light grey on black, all session long
inline constexpr int key_queue_capacity = 64;
// How deep programs of one session may run inside one another: the launcher, its command
// interpreter and a tool are 3, so 8 leaves room for an interactive interpreter or two
// and stops a command interpreter that runs itself long before it multiplies processes.
inline constexpr int nesting_limit = 8;

struct Cell {
    std::uint8_t code = ' ';
    std::uint8_t attribute = text_attribute;
    bool operator==(const Cell&) const = default;
};

struct KeyEvent {
    std::uint8_t character = 0;  // 0 marks an extended key; then `scan` tells which
    std::uint8_t scan = 0;
};

// Cursor position, 1-based. `pending_wrap` is the "phantom column": the last character
// of an item filled column 80 of row 24 and the scroll it calls for is held back until
// the next character is written (or cancelled by clear_screen / locate with a column).
struct Cursor {
    std::uint8_t row = 1;
    std::uint8_t column = 1;
    std::uint8_t pending_wrap = 0;
};

// Ring of key events in arrival order; `head` is the oldest, `count` how many wait.
struct KeyQueue {
    KeyEvent events[key_queue_capacity];
    std::uint32_t head = 0;
    std::uint32_t count = 0;
};

// What the terminal backend needs to carry from one program of the session to the next:
// what the terminal shows, so a child's first drawing and the parent's after it send
// only what changed, and the key bytes read but not yet decoded.
struct TerminalState {
    Cell shown[screen_rows][screen_columns];  // what the terminal shows now, for diffs
    std::uint8_t shown_valid = 0;         // 0: the next present() redraws everything
    std::uint8_t hardware_cursor_row = 0; // where the terminal's own cursor stands (0: unknown);
    std::uint8_t hardware_cursor_column = 0;  // column 81: just past column 80, a wrap pending
    std::uint8_t cursor_visible = 0;      // the blinking cursor wanted (only during line input)
    std::uint8_t hardware_cursor_shown = 0;   // whether the terminal shows its cursor now
    std::uint8_t hardware_attribute = 0;  // the colours the terminal writes with now...
    std::uint8_t hardware_attribute_known = 0;  // ...when this is 1
    std::uint8_t small_window_notice = 0; // the request to enlarge the window is on screen
    std::uint8_t child_attached = 0;      // the child last started is a program of the session
    std::uint8_t pending_length = 0;      // raw bytes read from the terminal, not yet decoded
    std::uint8_t pending[255];
    std::uint64_t pending_since_ns = 0;   // when bytes last arrived (the Esc timeout runs from it)
    std::uint16_t window_rows = 0;        // the terminal window, as last measured
    std::uint16_t window_columns = 0;
    // The terminal settings the session found, put back by whichever program a signal
    // ends (a struct termios, kept as bytes so this header needs no system headers).
    std::uint8_t session_settings_saved = 0;
    alignas(8) std::uint8_t session_settings[64];
    // 1 once a program of the session has put the terminal back whole (settings, screen):
    // whoever sets it first does so, and no one after it.
    std::uint8_t given_back = 0;
};

// State of a scripted run: the key script is read by whichever program waits for a key,
// so the position in it is part of the machine.
struct ScriptState {
    std::uint64_t offset = 0;        // next unread byte of the key script
    std::uint32_t keys_pressed = 0;  // keys pressed so far in the session
    std::uint8_t exhausted = 0;      // the script ran out while a program waited for a key
};

// The longest key script a session reads (so the furthest ScriptState::offset goes): far
// more than any session types, and small enough that a script named by mistake (a log, a
// device) is refused, not read forever.
inline constexpr std::size_t max_key_script_bytes = std::size_t{1} << 20;

// The programs of the session as they run inside one another, and the end of a session
// that a child decided for all of them.
struct Nesting {
    std::uint8_t depth = 1;          // how deep the program running now is (the first one: 1)
    std::uint8_t start_refused = 0;  // the child last started refused to run in this session
    // Non-zero: the exit status every program of the session ends with as soon as its
    // child returns (3 for a used-up key script, 1 for an output that can no longer be
    // written).
    std::uint8_t ending_status = 0;
};

// The lines told for after the session, one after another, each ended by a line feed.
inline constexpr std::size_t notices_capacity = 16 * 1024;
struct Notices {
    std::uint32_t length = 0;  // bytes of `text` in use
    std::uint8_t told = 0;     // 1 once they were written out: later lines go straight out
    std::uint32_t dropped = 0; // lines of a terminal run that did not fit, counted at the end
    char text[notices_capacity];
};

// A line a program leaves to be told should it die without settling it (see notices.h).
inline constexpr std::size_t pending_notice_capacity = 4096 + 512;
struct PendingNotice {
    std::int32_t pid = 0;  // the program that left it; 0: none
    char line[pending_notice_capacity];  // ended by a 0 byte
};

struct Machine {
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    std::uint32_t size = 0;

    Cell video[screen_rows][screen_columns];
    Cursor cursor;
    KeyQueue keys;
    std::atomic<std::uint8_t> break_flag{0};

    // Clock. The virtual clock (scripted runs) counts fine ticks (1/32 of a clock tick)
    // since the session began and moves only while a program waits. The host clock
    // (terminal runs) is read directly; `monotonic_origin_ns` marks the session start so
    // that tone-log times of all programs share one origin.
    std::uint8_t scripted = 0;
    std::uint64_t fine_ticks = 0;
    std::int64_t clock_start_seconds = 0;  // virtual clock origin, seconds since 1970 (naive local)
    std::int64_t monotonic_origin_ns = 0;

    ScriptState script;
    Nesting nesting;
    TerminalState terminal;
    Notices notices;
    PendingNotice pending_notices[nesting_limit];  // one for each depth
};

inline constexpr std::uint32_t machine_magic = 0x5A454E4F;  // "ZENO"
inline constexpr std::uint32_t machine_version = 4;

}  // namespace zenola::pc
