// The focal length and F/D ratio calculator: a dish's description, diameter and depth,
// the result screen, the printed report when asked for, and its follow-up menu.
#include <string>

#include "console/control/date_and_time.h"
#include "console/control/number_operations.h"
#include "console/control/printer.h"
#include "console/control/text.h"
#include "console/screen/line_input.h"
#include "console/screen/screen.h"
#include "satellite/focal_length.h"
#include "satellite/tool_conventions.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {
namespace {

// Each screen returns the address of the next instead of calling it: title and printer question,
// dish questions, result, follow-up menu. The values pass from one to the next in the shared
// variables.
ToolScreen focal_length_questions(ToolVariables& v);
ToolScreen focal_length_follow_up(ToolVariables& v);

const std::string asterisk_rule = std::string(23, ' ') + std::string(33, '*');

constexpr std::string_view printer_question =
    "               DO YOU WANT THE PRINTER  ----  1 = ON      2 = OFF ";
// The leading blanks are part of the layout, so one lost in editing stops the build instead of
// shifting the question.
static_assert(printer_question.size() == 66);

// The texts before the four numbers of the result screen line them up in column 53.
constexpr std::string_view focal_length_text = "                  THE FOCAL LENGTH FOR YOUR DISH IS ";
constexpr std::string_view diameter_text = "                  BASED ON ------------  DIAMETER = ";
constexpr std::string_view depth_text = "                                         DEPTH    = ";
constexpr std::string_view fd_ratio_text = "                     THE F/D RATIO FOR YOUR DISH IS ";
// With equal lengths and the same ###.## field after each text, the decimal points stand under one
// another, 13.50 above 36.00.
static_assert(focal_length_text.size() == 52 && diameter_text.size() == 52 && depth_text.size() == 52 &&
              fd_ratio_text.size() == 52);

// Reads only what the earlier steps left in the variables, so the focal length and the ratio must
// both be stored before the call. The numbers are printed without a field, unlike on the screen: a
// 500 inch dish 10 inches deep gives 1562.5, too wide for ###.##.
void print_report(const ToolVariables& v) {
    const std::string margin(9, ' ');
    printer_title_box(9, 18, "*  FOCAL  LENGTH  AND  F/D RATIO  *");
    printer_newlines(2);
    printer_text(margin + "DATE      ");
    printer_line(date_string());
    printer_text(margin + "TIME      ");
    printer_line(time_string());
    printer_newlines(2);
    printer_text(margin + "THIS IS FOR A ");
    printer_text(v.dish_description);
    printer_line(" DISH");
    printer_newlines(2);
    printer_text(margin + "DIAMETER IN INCHES = ");
    printer_number(v.dish_diameter);
    printer_newline();
    printer_text(margin + "DEPTH    IN INCHES = ");
    printer_number(v.dish_depth);
    printer_newlines(2);
    printer_text(margin + "THE FOCAL LENGTH IS ");
    printer_number(v.focal_length);
    printer_line(" INCHES");
    printer_newline();
    printer_text(margin + "THE  F/D  RATIO  IS ");
    printer_number(v.fd_ratio);
    printer_newlines(3);
    // 80 asterisks fill the line, so the printer ends it by itself and the line end
    // after them leaves one blank line.
    printer_line(std::string(80, '*'));
    printer_newlines(7);
}

ToolScreen focal_length_result(ToolVariables& v) {
    clear_screen();
    print_newlines(3);
    print_line(std::string(27, ' ') + "FOCAL LENGTH AND F/D RATIO");
    print_newline();
    print_line(std::string(37, ' ') + "FOR A");
    print_newline();
    // Length and blanks each pass through a stored single before rounding: 25 characters give 27.5
    // and then 28 blanks, 27 give 26.5 and then 26, and 100 give -10.
    v.description_length = store(string_length(v.dish_description));
    v.centring_spaces = store(centring_spaces_of(v.description_length));
    // A half goes to the even neighbour; a description wider than the row gives a
    // negative count, which print_spaces takes modulo 256 and 80.
    print_spaces(round_to_integer(v.centring_spaces));
    print_line(v.dish_description);
    print_newlines(2);
    print_line(asterisk_rule);
    print_newline();
    print_text(focal_length_text);
    print_using("###.## INCHES", v.focal_length);
    print_newlines(2);
    print_text(diameter_text);
    print_using("###.## INCHES", v.dish_diameter);
    print_newline();
    print_text(depth_text);
    print_using("###.## INCHES", v.dish_depth);
    print_newlines(2);
    print_line(asterisk_rule);
    print_newline();
    // The ratio is taken from the focal length already rounded to a single, not from the full
    // expression: 13.5 / 36 = 0.375. It has to be stored before the report below, which prints it.
    v.fd_ratio = store(fd_ratio_of(v.focal_length, v.dish_diameter));
    print_text(fd_ratio_text);
    print_using("###.##", v.fd_ratio);
    print_newlines(3);
    // The report is sent once the screen is complete and before the pause, so the user has the
    // results in view while it prints.
    if (printer_on(v)) print_report(v);
    key_pause(v, 22, 29);
    return {&focal_length_follow_up};
}

ToolScreen focal_length_questions(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(5);
    print_line(std::string(22, ' ') + "ENTER THE SIZE AND MFG. OF THE DISH");
    // The typed text begins under the question's first letter.
    for (;;) {
        // A refused entry comes back to this prompt alone; the question line above is not printed
        // again.
        v.dish_description = input_text(std::string(22, ' '));
        if (compare_strings(v.dish_description, "") != 0) break;
        refusal_tone();
    }
    print_newline();
    start_tone();
    print_line(std::string(19, ' ') + "ENTER THE DIAMETER OF THE DISH -- IN INCHES ");
    v.dish_diameter = ask_measure(std::string(19, ' '), smallest_dish_measure);
    print_newline();
    start_tone();
    print_line(std::string(19, ' ') + "ENTER THE DEPTH OF THE DISH ---- IN INCHES ");
    // The limit of one inch also keeps the divisor of the focal length, depth * 16, at 16 or more,
    // so it cannot be zero.
    v.dish_depth = ask_measure(std::string(19, ' '), smallest_dish_measure);
    start_tone();
    // A dish of 36 by 6 inches gives 1296 / 96 = 13.5. The products run in extended precision, and
    // only the quotient has to fit a single: a diameter of 1E20 with a depth of 1 would give
    // 6.25E38, which does not.
    v.focal_length = store(focal_length_of(v.dish_diameter, v.dish_depth));
    return {&focal_length_result};
}

ToolScreen focal_length_follow_up(ToolVariables& v) {
    static constexpr FollowUpMenu menu{7, 28, "1 = NEW FOCAL LENGTH & F/D RATIO", 2, 33, "PLEASE ENTER YOUR SELECTION"};
    // A new calculation starts again at the title screen, so the printer question is asked afresh
    // for each dish. The last argument is this menu's own screen, which lets it be run again from
    // the start.
    return follow_up_menu(v, menu, {&focal_length_calculator}, {&focal_length_follow_up});
}

}  // namespace

// The one screen here that other files can name, and so the way into the calculator.
ToolScreen focal_length_calculator(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(4);
    print_title_box(25, 18, "*  FOCAL  LENGTH  AND  F/D RATIO  *");
    // Without an answer the screen returns itself, so the title is cleared and drawn anew before
    // the question is put again. The questions are reached only once the printer choice is made,
    // since the result screen depends on it.
    if (!printer_question_answered(v, 16, 4, printer_question)) return {&focal_length_calculator};
    return {&focal_length_questions};
}

}  // namespace zenola::satellite
