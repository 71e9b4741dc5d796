// What every screen of the tool shares: the start and refusal tones, the one-key read,
// the printer question, the typed measure asked again until it is accepted, the key
// pause after a result, and the three-item follow-up menu that ends every calculator.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "console/numbers/numbers.h"
#include "satellite/tool_variables.h"

namespace zenola::satellite {

// clear_screen followed at once by the start tone, before anything is printed.
void clear_screen_with_start_tone();
void start_tone();    // 200 Hz for one clock tick: a screen begins, an answer is accepted
void refusal_tone();  // 100 Hz for three clock ticks: a typed answer is refused

void print_line(std::string_view text);  // the literal, then a line end
void print_newlines(int count);
void printer_line(std::string_view text);  // the same on the printer
void printer_newlines(int count);

// The five lines of a title framed with asterisks: an edge of `stars` asterisks with
// single blanks between, a side, the title line as given, a side, the edge; each after
// `indent` blanks.
std::array<std::string, 5> title_box(int indent, int stars, std::string_view title);
void print_title_box(int indent, int stars, std::string_view title);
void printer_title_box(int indent, int stars, std::string_view title);

// Sets `key` to "" and polls until a key comes; nothing is echoed. Any key counts,
// an extended key's two-character code included.
void read_one_key(std::string& key);

// The printer question of a calculator's first screen: the literal at (row, column),
// then one key into printer_key, its value in printer_choice. True for 1 or 2; any other
// value has had the warning, and the caller draws its first screen again.
bool printer_question_answered(ToolVariables& v, Integer16 row, Integer16 column, std::string_view literal);

// True when the calculator prints its report.
bool printer_on(const ToolVariables& v);

// input_number with `prompt` until the entry fits in a single and, stored, is not below
// `lower_limit`; each refusal sounds the refusal tone and asks again on the row the
// cursor stands on.
Single ask_measure(std::string_view prompt, double lower_limit);

// "PRESS ANY KEY TO CONT. " at (row, column), then one key into any_key.
void key_pause(ToolVariables& v, Integer16 row, Integer16 column);

// The layout of a calculator's follow-up menu.
struct FollowUpMenu {
    int blank_rows;                  // blank rows above item 1
    int indent;                      // blanks before each item
    std::string_view new_item;       // "1 = NEW ..." in the calculator's own wording
    int line_ends_after_last_item;   // 1 or 2
    Integer16 prompt_column;         // the prompt is on row 20
    std::string_view prompt;         // "PLEASE ENTER YOUR SELECTION", some with a trailing blank
};

// Draws the follow-up menu and reads its key: 1 gives `again` (the calculator from its
// printer question), 2 the tool menu, 3 leave_tool; any other key the warning and then
// `redraw` (the same follow-up menu from its clear_screen).
ToolScreen follow_up_menu(ToolVariables& v, const FollowUpMenu& menu, ToolScreen again, ToolScreen redraw);

}  // namespace zenola::satellite
