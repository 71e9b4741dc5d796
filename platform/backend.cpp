#include "platform/backend.h"

#include <vector>

#include "platform/scripted.h"
#include "platform/session.h"
#include "platform/terminal.h"

namespace zenola::platform {
namespace {

std::vector<void (*)()> key_wait_actions;

}  // namespace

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
    for (auto action : key_wait_actions) action();
    end_if_output_failed();  // a tone log that failed while the program drew
    if (m.scripted) {
        scripted_wait_for_key(m);
    } else {
        terminal::wait_for_key(m);
    }
}

void hold_until_key() {
    Machine& m = machine();
    if (!m.scripted) terminal::hold_until_key(m);
}

void counting_pass() {
    if (!machine().scripted) terminal::counting_pass();
}

}  // namespace zenola::platform
