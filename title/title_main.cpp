// OPALE.EXE, the title screen: the product name in block letters written one block at a
// time, a double-line frame around the screen, and a key to go on.
#include <string>

#include "console/control/keyboard.h"
#include "console/control/number_operations.h"
#include "console/control/program.h"
#include "console/control/text.h"
#include "console/screen/screen.h"
#include "title/logo.h"
#include "title/pause.h"

namespace {

using namespace zenola;

struct Title {
    Single logo_row = 0;        // screen row of the next logo block, set before each logo_cell
    Single logo_column = 0;     // screen column of the next logo block
    Single delay_counter = 0;   // counts the passes of logo_cell's pause
    Single frame_row = 0;       // row of the frame character being drawn
    Single frame_column = 0;    // column of the frame character being drawn
    std::string start_key;      // the key read at the prompt
};

// Character codes of the PC character set.
constexpr Integer16 full_block = 219;
constexpr Integer16 top_left_corner = 201;
constexpr Integer16 top_right_corner = 187;
constexpr Integer16 bottom_right_corner = 188;
constexpr Integer16 bottom_left_corner = 200;
constexpr Integer16 horizontal_line = 205;
constexpr Integer16 vertical_line = 186;

// One character of the logo or the frame: placed, printed, and the line ended so that
// the cursor never stands where the next print would scroll.
void put_glyph(Single row, Single column, Integer16 code) {
    locate(round_to_integer(row), round_to_integer(column));
    print_text(char_string(code));
    print_newline();
}

// Draws the block at logo_row, logo_column and pauses, so the user sees the letters
// being written. The logo has 149 blocks, so 5960 passes of the pause: a pass of about
// 0.4 ms in a terminal writes the whole logo in about 2.5 seconds.
void logo_cell(Title& v) {
    put_glyph(v.logo_row, v.logo_column, full_block);
    for (v.delay_counter = 1; Extended(v.delay_counter) <= 40; v.delay_counter = store(Extended(v.delay_counter) + 1)) {
        counting_pass();
    }
}

Next<Title> frame(Title& v);
Next<Title> prompt(Title& v);

Next<Title> logo(Title& v) {
    clear_screen();
    for (const title::Block& block : title::logo_blocks()) {
        v.logo_row = store(block.row);
        v.logo_column = store(block.column);
        logo_cell(v);
    }
    return {&frame};
}

// Clockwise from the top-left corner; each edge's counter moves before its character.
Next<Title> frame(Title& v) {
    put_glyph(1, 2, top_left_corner);
    v.frame_column = 2;
    while (Extended(v.frame_column) < 78) {
        v.frame_column = store(Extended(v.frame_column) + 1);
        put_glyph(1, v.frame_column, horizontal_line);
    }
    put_glyph(1, 79, top_right_corner);
    v.frame_row = 1;
    while (Extended(v.frame_row) < 21) {
        v.frame_row = store(Extended(v.frame_row) + 1);
        put_glyph(v.frame_row, 79, vertical_line);
    }
    put_glyph(22, 79, bottom_right_corner);
    v.frame_column = 79;
    while (Extended(v.frame_column) > 3) {
        v.frame_column = store(Extended(v.frame_column) - 1);
        put_glyph(22, v.frame_column, horizontal_line);
    }
    put_glyph(22, 2, bottom_left_corner);
    v.frame_row = 22;
    while (Extended(v.frame_row) > 2) {
        v.frame_row = store(Extended(v.frame_row) - 1);
        put_glyph(v.frame_row, 2, vertical_line);
    }
    return {&prompt};
}

// Any key goes on, a key with a two-character code included; keys pressed while the logo
// was drawn are already waiting and end the wait at once.
Next<Title> prompt(Title& v) {
    locate(24, 25);
    print_text("Press any key to start the program");
    v.start_key = "";
    do {
        v.start_key = poll_key();
    } while (compare_strings(v.start_key, "") == 0);
    clear_screen();
    end_program();
}

}  // namespace

int main() {
    zenola::start_program("OPALE.EXE");
    static Title variables;
    zenola::register_variables([&] { variables = {}; });
    zenola::run_screens(Next<Title>{&logo}, variables);
    zenola::end_program();
}
