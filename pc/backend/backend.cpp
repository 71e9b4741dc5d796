/*
 * Passes the console's requests to the terminal or to the key script, by the machine's scripted
 * flag as it stands at the time of the call. Waits for a key or for the clock have a counterpart
 * in a scripted run; the other requests to the terminal are skipped there. Starting a session
 * hands over the entry points of both backends in one table.
 */
#include "pc/backend/backend.h"

#include <vector>

#include "pc/machine/clock.h"
#include "pc/machine/session.h"
#include "pc/scripted/scripted.h"
#include "pc/terminal/terminal.h"

namespace zenola::pc {
namespace {

// Nothing here removes an action, and one registered twice runs twice at each wait.
std::vector<void (*)()> key_wait_actions;

constexpr SessionBackend terminal_and_scripted{
    .terminal_available = terminal::available,
    .terminal_refusal = terminal::refusal,
    .enter_terminal = terminal::enter,
    .leave_terminal = terminal::leave,
    .restore_terminal_after_signal = terminal::restore_after_signal,
    .restore_terminal_after_session = terminal::restore_after_session,
    .hand_terminal_to_child = terminal::hand_to_child,
    .open_key_script = open_key_script,
    .open_transcript = open_transcript,
    .finish_scripted_run = finish_scripted_run,
};

}  // namespace

// Calls the overload that takes a backend table, not itself.
void start_session(std::string_view program_name, SessionRole role) {
    start_session(terminal_and_scripted, program_name, role);
}

void at_key_wait(void (*action)()) { key_wait_actions.push_back(action); }

void present() {
    Machine& m = machine();
    if (!m.scripted) terminal::present(m);
}

void send_frame() {
    Machine& m = machine();
    if (!m.scripted) terminal::send_frame(m);
}

void before_clear() {
    Machine& m = machine();
    if (!m.scripted) terminal::send_drawing(m);
}

void show_cursor(bool visible) {
    Machine& m = machine();
    if (!m.scripted) terminal::show_cursor(m, visible);
}

void wait_for_key() {
    Machine& m = machine();
    // The screen first: a report handed on to a slow printer is read while it prints.
    if (!m.scripted) terminal::send_frame(m);
    // An action must not call at_key_wait: push_back may move the vector's storage while this loop
    // walks it.
    for (auto action : key_wait_actions) action();
    end_if_output_failed();  // a tone log that failed while the program drew
    if (m.scripted) {
        scripted_wait_for_key(m);
    } else {
        terminal::wait_for_key(m);
    }
}

void wait_for_clock() {
    if (machine().scripted) {
        advance_virtual_clock();
    } else {
        terminal::wait_for_clock();
    }
}

void wait_for_clock_or_key() {
    Machine& m = machine();
    if (m.scripted) {
        advance_virtual_clock();
    } else {
        terminal::wait_for_clock_or_key(m);
    }
}

void hold_until_key() {
    Machine& m = machine();
    if (!m.scripted) terminal::hold_until_key(m);
}

void counting_pass() {
    if (!machine().scripted) terminal::counting_pass();
}

}  // namespace zenola::pc
