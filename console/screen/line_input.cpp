/*
 * Reads one line from the key queue, echoing and editing it on the screen, and then takes a
 * number, a text item or the whole line from it. The three input functions share read_line, and
 * the item rules work on the finished string alone, so they can be called without a screen.
 */
#include "console/screen/line_input.h"

#include "console/control/keyboard.h"
#include "console/layout/output_rule.h"
#include "pc/backend/backend.h"
#include "pc/machine/key_queue.h"
#include "pc/machine/session.h"

namespace zenola {
namespace {

// Characters beyond this are dropped unseen, neither stored nor drawn, while Backspace, Esc and
// Enter still work.
constexpr std::size_t line_capacity = 255;
constexpr std::uint8_t left_arrow_scan = 75;

bool skippable(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Takes one typed character back off the screen: left, a blank, left again.
void erase_last(pc::Machine& m) {
    output::cursor_left(m);
    output::put_character(m, ' ', true);
    output::cursor_left(m);
}

pc::KeyEvent next_key(pc::Machine& m) {
    for (;;) {
        // Examined before every look at the queue, also after each wait, so a break wins over a
        // waiting key.
        examine_break_flag();
        if (auto key = pc::pop_key(m)) return *key;
        pc::wait_for_key();
    }
}

std::string read_line(std::string_view prompt) {
    auto& m = pc::machine();
    output::write_glyphs(m, prompt);
    pc::show_cursor(true);
    pc::present();
    std::string line;
    for (;;) {
        const pc::KeyEvent key = next_key(m);
        if (key.character == 13) break;
        if (key.character == 8 || (key.character == 0 && key.scan == left_arrow_scan)) {
            if (!line.empty()) {
                // Each stored character has one cell on the screen, so every pop goes with one
                // erase_last. An empty line erases nothing, which protects the prompt.
                line.pop_back();
                erase_last(m);
            }
        } else if (key.character == 27) {
            while (!line.empty()) {
                line.pop_back();
                erase_last(m);
            }
        } else if (line.size() < line_capacity) {
            // Extended keys are kept as character 0, which shows as a blank cell.
            line.push_back(static_cast<char>(key.character));
            output::put_character(m, key.character, true);
        }
        pc::present();
    }
    pc::show_cursor(false);
    output::line_end(m);
    pc::present();
    return line;
}

}  // namespace

Extended number_item(std::string_view line) { return value_of(line); }

std::string text_item(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && skippable(line[start])) ++start;
    line.remove_prefix(start);
    if (!line.empty() && line.front() == '"') {
        line.remove_prefix(1);
        // For an unclosed quote find gives npos and substr takes the rest; whatever follows a
        // closing quote is dropped.
        return std::string(line.substr(0, line.find('"')));
    }
    return std::string(line.substr(0, line.find(',')));
}

Extended input_number(std::string_view prompt) { return number_item(read_line(prompt)); }

std::string input_text(std::string_view prompt) { return text_item(read_line(prompt)); }

std::string input_line(std::string_view prompt) { return read_line(prompt); }

}  // namespace zenola
