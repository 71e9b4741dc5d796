// The square pad calculator: the concrete for a rectangular foundation pad from its
// width, length and depth, on one screen with its result, the printed report when asked
// for, and its follow-up menu.
#include <string>

#include "console/control/date_and_time.h"
#include "console/control/number_operations.h"
#include "console/control/printer.h"
#include "console/screen/screen.h"
#include "satellite/square_pad.h"
#include "satellite/tool_conventions.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {
namespace {

ToolScreen square_pad_questions(ToolVariables& v);
// Declared ahead because the questions screen names it as its successor before its definition
// below.
ToolScreen square_pad_follow_up(ToolVariables& v);

constexpr std::string_view printer_question = "DO YOU WANT THE PRINTER  ------------   1 = ON     2 = OFF ";
// Printed from column 15, the 59 characters end at column 73, so the question stays on one row.
static_assert(printer_question.size() == 59);

constexpr std::string_view width_prompt = "               ENTER THE WIDTH OF THE FOUNDATION IN INCHES ";
constexpr std::string_view length_prompt = "               ENTER THE LENGTH OF THE FOUNDATION IN INCHES ";
constexpr std::string_view depth_prompt = "               ENTER THE DEPTH OF THE FOUNDATION IN INCHES ";
// The length prompt is one character longer only because LENGTH has one letter more than WIDTH or
// DEPTH.
static_assert(width_prompt.size() == 59 && length_prompt.size() == 60 && depth_prompt.size() == 59);

constexpr std::string_view result_text = "           THE CONCRETE NEEDED FOR YOUR FOUNDATION IS ";
static_assert(result_text.size() == 54);

// Both pictures are 17 characters long, so after the 54 of result_text the result row is 71
// characters in either unit.
constexpr std::string_view in_cubic_feet = "###.## CUBIC FEET";
constexpr std::string_view in_cubic_yards = "###.## CUBIC YARD";

// Works out nothing itself: the measures and volumes must already be stored in `v`. The unit is
// chosen by the same test on the cubic feet as on the screen, so paper and screen agree.
void print_report(const ToolVariables& v) {
    // An edge of 20 asterisks with blanks between is 39 characters, exactly the length of the
    // title line; a change to one needs a change to the other.
    printer_title_box(10, 20, "*  CONCRETE  NEEDED  FOR  SQUARE PAD  *");
    printer_newlines(2);
    const std::string indent(12, ' ');
    printer_text(indent + "DATE        ");
    printer_line(date_string());
    printer_text(indent + "TIME        ");
    printer_line(time_string());
    printer_newlines(2);
    printer_line("      INFORMATION BASED ON THE FOLLOWING PAD SIZE");
    printer_newline();
    printer_text(indent + "WIDTH  IN INCHES  =  ");
    printer_number(v.pad_width);
    printer_newline();
    printer_text(indent + "LENGTH IN INCHES  =  ");
    printer_number(v.pad_length);
    printer_newline();
    printer_text(indent + "DEPTH  IN INCHES  =  ");
    printer_number(v.pad_depth);
    printer_newlines(3);
    printer_text("       THE CONCRETE NEEDED IS ");
    if (pad_shown_in_cubic_feet(v.pad_cubic_feet)) {
        printer_using(in_cubic_feet, v.pad_cubic_feet);
        printer_newline();
    } else {
        printer_using(in_cubic_yards, v.pad_cubic_yards);
        printer_newlines(3);
        // 80 asterisks fill the line, so the printer ends it by itself and the line end
        // after them leaves one blank line.
        printer_line(std::string(80, '*'));
    }
    printer_newlines(7);
}

// Comes after an accepted printer question, whose answer is not used until the result is on the
// screen. ask_measure does not return before an entry is accepted, so no refused measure reaches
// the calculation.
ToolScreen square_pad_questions(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(3);
    v.pad_width = ask_measure(width_prompt, smallest_concrete_measure);
    start_tone();
    print_newline();
    v.pad_length = ask_measure(length_prompt, smallest_concrete_measure);
    start_tone();
    print_newline();
    v.pad_depth = ask_measure(depth_prompt, smallest_concrete_measure);
    start_tone();
    print_newlines(2);

    // Each volume is worked out from the stored single before it, inches to feet to yards, so
    // these three lines must keep their order.
    v.pad_cubic_inches = store(pad_cubic_inches_of(v.pad_length, v.pad_width, v.pad_depth));
    v.pad_cubic_feet = store(pad_cubic_feet_of(v.pad_cubic_inches));
    v.pad_cubic_yards = store(pad_cubic_yards_of(v.pad_cubic_feet));

    // 28 blanks and 24 asterisks leave another 28 columns free on an 80-column row, which centres
    // the rule.
    print_text(std::string(28, ' ') + std::string(24, '*'));
    print_newlines(3);
    print_text(result_text);
    if (pad_shown_in_cubic_feet(v.pad_cubic_feet)) {
        print_using(in_cubic_feet, v.pad_cubic_feet);
    } else {
        print_using(in_cubic_yards, v.pad_cubic_yards);
    }
    print_newline();
    // The result is on the screen before any printing starts. The key pause then holds it there,
    // because the follow-up menu begins by clearing the screen.
    if (printer_on(v)) print_report(v);
    key_pause(v, 20, 29);
    return {&square_pad_follow_up};
}

ToolScreen square_pad_follow_up(ToolVariables& v) {
    // Eight blank rows put the items on rows 9, 11 and 13, well above the prompt on row 20.
    static constexpr FollowUpMenu menu{8, 27, "1 = NEW CONCRETE VOL. FOR SQUARE PAD", 1, 31, "PLEASE ENTER YOUR SELECTION"};
    return follow_up_menu(v, menu, {&square_pad_calculator}, {&square_pad_follow_up});
}

}  // namespace

// Zeroes the pad's figures before anything is asked, so no run starts with those of the last.
// Screens are handed back as the next one to show, not called from here, so repeated wrong answers
// do not nest calls.
ToolScreen square_pad_calculator(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(4);
    v.pad_width = 0;
    v.pad_length = 0;
    v.pad_depth = 0;
    v.pad_cubic_inches = 0;
    v.pad_cubic_feet = 0;
    v.pad_cubic_yards = 0;
    print_title_box(22, 20, "*  CONCRETE  NEEDED  FOR  SQUARE PAD  *");
    if (!printer_question_answered(v, 16, 15, printer_question)) return {&square_pad_calculator};
    return {&square_pad_questions};
}

}  // namespace zenola::satellite
