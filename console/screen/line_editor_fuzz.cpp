// The line editor fed any key stream, on a whole console over a scripted machine. The
// scripted backend's key source is replaced here (this file defines the functions of
// pc/scripted/scripted.h, which the fuzz build leaves out): each key wait presses the
// input's next key, and Enter once the input is used up, so every line ends.
//
// Input: the start row and column, the prompt's length, whether to read numbers or
// texts, then key events as (character code, scan code) pairs. Each answer must be what
// the editing rules make of the keys; when the line stays clear of the bottom rows,
// the screen must show the prompt and the typed text and the cursor must stand below.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/control/program.h"
#include "console/screen/line_input.h"
#include "console/screen/screen.h"
#include "pc/machine/key_queue.h"
#include "pc/machine/session.h"
#include "pc/scripted/scripted.h"
#include "pc/testing/fuzz_check.h"
#include "pc/testing/scratch_folder.h"

namespace {

using zenola::pc::KeyEvent;
using zenola::pc::Machine;

std::vector<KeyEvent> keys;
std::size_t next_key = 0;

constexpr KeyEvent enter{13, 28};
constexpr std::size_t line_capacity = 255;

// The typed line the editing rules make of the keys from `at` to the next Enter.
struct ModelLine {
    std::string text;
    std::size_t longest = 0;  // the most characters the line held at any moment
};

ModelLine model_line(std::size_t& at) {
    ModelLine line;
    for (; at < keys.size(); ++at) {
        const KeyEvent key = keys[at];
        if (key.character == 13) {
            ++at;
            return line;
        }
        if (key.character == 8 || (key.character == 0 && key.scan == 75)) {
            if (!line.text.empty()) line.text.pop_back();
        } else if (key.character == 27) {
            line.text.clear();
        } else if (line.text.size() < line_capacity) {
            line.text.push_back(static_cast<char>(key.character));
            if (line.text.size() > line.longest) line.longest = line.text.size();
        }
    }
    return line;  // the input ran out: the Enter the key source adds ends it
}

int cell_index(int row, int column) { return (row - 1) * 80 + (column - 1); }

void check_cursor(const Machine& m) {
    FUZZ_CHECK(m.cursor.row >= 1 && m.cursor.row <= 25);
    FUZZ_CHECK(m.cursor.column >= 1 && m.cursor.column <= 80);
}

// Prompt then typed text on the screen, the rest of the edited cells blank, and the
// cursor at column 1 of the row below the text.
void check_screen(const Machine& m, int prompt_start, int prompt_length, const ModelLine& line) {
    const auto code_at = [&](int index) { return m.video[index / 80][index % 80].code; };
    for (int at = 0; at < prompt_length; ++at) FUZZ_CHECK(code_at(prompt_start + at) == 'P');
    const int text_start = prompt_start + prompt_length;
    for (std::size_t at = 0; at < line.longest; ++at) {
        const int index = text_start + static_cast<int>(at);
        if (at < line.text.size()) {
            const auto typed = static_cast<std::uint8_t>(line.text[at]);
            FUZZ_CHECK(code_at(index) == typed || (typed == 0 && code_at(index) == ' '));
        } else {
            FUZZ_CHECK(code_at(index) == ' ');
        }
    }
    const int end = text_start + static_cast<int>(line.text.size());
    FUZZ_CHECK(m.cursor.row == end / 80 + 2 && m.cursor.column == 1);
}

}  // namespace

namespace zenola::pc {

void open_key_script(const Settings&, bool) {}
void open_transcript(const Settings&) {}
void finish_scripted_run(Machine&, bool) {}

void scripted_wait_for_key(Machine& machine) {
    push_key(machine, next_key < keys.size() ? keys[next_key++] : enter);
}

}  // namespace zenola::pc

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const zenola::ScratchFolder folder("zenola-fuzz");  // removed at exit
    setenv("ZENOLA_KEYS", "fuzz", 1);  // scripted: the key source above
    setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
    unsetenv("ZENOLA_MACHINE");
    unsetenv("ZENOLA_SCREEN");
    unsetenv("ZENOLA_SOUND");
    zenola::start_program("FUZZ.EXE");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zenola;
    if (size < 4) return 0;
    Machine& m = pc::machine();
    pc::discard_keys(m);
    m.break_flag = 0;
    keys.clear();
    next_key = 0;
    for (std::size_t at = 4; at + 1 < size; at += 2) keys.push_back({data[at], data[at + 1]});

    const int row = 1 + data[0] % 25;
    const int column = 1 + data[1] % 80;
    const int prompt_length = data[2] % 100;
    const bool numbers = (data[3] & 1) != 0;
    clear_screen();
    locate(static_cast<Integer16>(row), static_cast<Integer16>(column));

    std::size_t model_at = 0;
    int prompt_start = cell_index(row, column);
    do {
        const ModelLine line = model_line(model_at);
        const std::string prompt(static_cast<std::size_t>(prompt_length), 'P');
        if (numbers) {
            const Extended value = input_number(prompt);
            const Extended expected = number_item(line.text);
            FUZZ_CHECK(value == expected && std::signbit(value) == std::signbit(expected));
        } else {
            FUZZ_CHECK(input_text(prompt) == text_item(line.text));
        }
        FUZZ_CHECK(next_key == model_at || (next_key == keys.size() && model_at == keys.size()));
        check_cursor(m);
        // Rows 1 to 23 only: then nothing scrolled, and every cell is where it was typed.
        const int text_end = prompt_start + prompt_length + static_cast<int>(line.longest);
        if (row <= 23 && text_end < cell_index(23, 80)) check_screen(m, prompt_start, prompt_length, line);
        prompt_start = cell_index(m.cursor.row, m.cursor.column);
    } while (model_at < keys.size());
    return 0;
}
