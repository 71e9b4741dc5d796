/*
 * Gives the calculators their common ways of drawing, asking and moving on, built on the console's
 * own calls. A one-key answer is read as text, turned into a number and compared with the accepted
 * choices; a miss shows the warning, which wipes the screen, so the asking screen has to be drawn
 * anew. A typed measure is instead asked again on the spot. Keys read here are emptied after use,
 * and the numeric choices stay in ToolVariables for later steps.
 */
#include "satellite/tool_conventions.h"

#include "console/control/keyboard.h"
#include "console/control/number_operations.h"
#include "console/control/printer.h"
#include "console/control/sound.h"
#include "console/control/text.h"
#include "console/numbers/arithmetic.h"
#include "console/screen/line_input.h"
#include "console/screen/screen.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {

void clear_screen_with_start_tone() {
    clear_screen();
    start_tone();
}

void start_tone() { sound(200, 1); }

void refusal_tone() { sound(100, 3); }

void print_line(std::string_view text) {
    print_text(text);
    print_newline();
}

void print_newlines(int count) {
    for (int i = 0; i < count; ++i) print_newline();
}

void printer_line(std::string_view text) {
    printer_text(text);
    printer_newline();
}

void printer_newlines(int count) {
    for (int i = 0; i < count; ++i) printer_newline();
}

// The edge is 2 * stars - 1 characters: 3 stars give "* * *", which is 5. The title is neither
// padded nor cut, so it must have that length for the frame to line up. `stars` must be at least
// 2, as the side takes its two asterisks off the edge's length.
std::array<std::string, 5> title_box(int indent, int stars, std::string_view title) {
    const std::string margin(static_cast<std::size_t>(indent), ' ');
    std::string edge = "*";
    for (int i = 1; i < stars; ++i) edge += " *";
    const std::string side = "*" + std::string(edge.size() - 2, ' ') + "*";
    return {margin + edge, margin + side, margin + std::string(title), margin + side, margin + edge};
}

void print_title_box(int indent, int stars, std::string_view title) {
    for (const std::string& line : title_box(indent, stars, title)) print_line(line);
}

void printer_title_box(int indent, int stars, std::string_view title) {
    for (const std::string& line : title_box(indent, stars, title)) printer_line(line);
}

void read_one_key(std::string& key) {
    // The loop runs only while `key` is empty, so a key left from an earlier question would
    // otherwise count as the new answer.
    key = "";
    while (compare_strings(key, "") == 0) key = poll_key();
}

bool printer_question_answered(ToolVariables& v, Integer16 row, Integer16 column, std::string_view literal) {
    locate(row, column);
    print_text(literal);
    read_one_key(v.printer_key);
    v.printer_choice = store(value_of(v.printer_key));
    v.printer_key = "";
    if (v.printer_choice == 1 || v.printer_choice == 2) return true;
    wrong_response_warning(v);
    return false;
}

// Anything but 2 counts as on, even the initial 0, so this means something only after
// printer_question_answered has returned true.
bool printer_on(const ToolVariables& v) { return v.printer_choice != 2; }

Single ask_measure(std::string_view prompt, double lower_limit) {
    for (;;) {
        // A slip such as 1E39 is refused like an entry below the limit: stored, it would
        // end the program with every answer typed so far.
        const Extended answer = input_number(prompt);
        if (fits_in_single(answer)) {
            // The limit stays a double and the entry is compared as stored in its single.
            const Single entry = store(answer);
            // An entry equal to the limit passes, but rounding counts: with a limit of 0.01,
            // typing .01 is refused, since the nearest single is about 0.0099999998.
            if (!(static_cast<double>(entry) < lower_limit)) return entry;
        }
        refusal_tone();
    }
}

void key_pause(ToolVariables& v, Integer16 row, Integer16 column) {
    locate(row, column);
    print_text("PRESS ANY KEY TO CONT. ");
    read_one_key(v.any_key);
    v.any_key = "";
}

ToolScreen follow_up_menu(ToolVariables& v, const FollowUpMenu& menu, ToolScreen again, ToolScreen redraw) {
    clear_screen_with_start_tone();
    print_newlines(menu.blank_rows);
    const std::string indent(static_cast<std::size_t>(menu.indent), ' ');
    print_line(indent + std::string(menu.new_item));
    print_newline();
    print_line(indent + "2 = SATELLITE INFO MENU");
    print_newline();
    print_line(indent + "3 = MAIN MENU");
    // The last item has already ended its own line, hence the 1 taken off; a layout value of 1
    // adds nothing here.
    print_newlines(menu.line_ends_after_last_item - 1);
    locate(20, menu.prompt_column);
    print_text(menu.prompt);
    read_one_key(v.follow_up_key);
    v.follow_up_choice = store(value_of(v.follow_up_key));
    v.follow_up_key = "";
    if (v.follow_up_choice == 1) return again;
    if (v.follow_up_choice == 2) return {&tool_menu};
    if (v.follow_up_choice == 3) return {&leave_tool};
    wrong_response_warning(v);
    return redraw;
}

}  // namespace zenola::satellite
