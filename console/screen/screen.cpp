/*
 * Gives programs their drawing operations by passing each one to the output layer on the shared
 * machine and then presenting the result. Printing text or numbers also examines the break flag;
 * clearing, moving, new lines, zones and blanks do not.
 */
#include "console/screen/screen.h"

#include "console/control/fatal_error.h"
#include "console/control/keyboard.h"
#include "console/control/number_operations.h"
#include "console/control/sound.h"
#include "console/layout/output_rule.h"
#include "pc/backend/backend.h"
#include "pc/machine/session.h"

namespace zenola {
namespace {

pc::Machine& screen_machine() { return pc::machine(); }

}  // namespace

void clear_screen() {
    pc::before_clear();
    output::clear(screen_machine());
    pc::present();
}

void locate(std::optional<Integer16> row, std::optional<Integer16> column) {
    // Both coordinates are checked before either is stored, so a refused call moves nothing, and a
    // bad row is reported ahead of a bad column.
    if (row && (*row < 1 || *row > pc::screen_rows)) fatal_error(error::illegal_function_call, ErrorPlace::locate_row);
    if (column && (*column < 1 || *column > pc::screen_columns)) {
        fatal_error(error::illegal_function_call, ErrorPlace::locate_column);
    }
    auto& cursor = screen_machine().cursor;
    if (row) cursor.row = static_cast<std::uint8_t>(*row);
    if (column) cursor.column = static_cast<std::uint8_t>(*column);
    if (row || column) cursor.pending_wrap = 0;
    pc::present();
}

void print_text(std::string_view text) {
    // Comes before the test for empty text, so even an empty print responds to a break.
    examine_break_flag();
    if (text.empty()) return;
    auto& m = screen_machine();
    // Needs the whole length before anything is drawn: six characters from column 75 end in column
    // 80, but from column 76 they start on the next row.
    output::fit(m, text.size());
    const int bells = output::write_text(m, text);
    pc::present();
    for (int i = 0; i < bells; ++i) sound(800, 4);  // a short beep for each bell code
}

void print_newline() {
    output::line_end(screen_machine());
    pc::present();
}

void print_zone() {
    output::zone(screen_machine());
    pc::present();
}

void print_spaces(Integer16 count) {
    output::spaces(screen_machine(), count);
    pc::present();
}

void print_number(Extended x) {
    // Examined before formatting, so a break wins over the error that an infinite number raises.
    examine_break_flag();
    print_text(free_format(x, ErrorPlace::print_number));
}

void print_using(std::string_view format, Extended x) {
    print_text(picture_text(format, x, ErrorPlace::print_using));
}

}  // namespace zenola
