// The pier mount calculator: the concrete for the cylindrical footing of a dish's pier
// from its diameter and depth, on one screen with its result, the printed report when
// asked for, and its follow-up menu.
#include <string>

#include "console/control/date_and_time.h"
#include "console/control/number_operations.h"
#include "console/control/printer.h"
#include "console/screen/screen.h"
#include "satellite/pier_mount.h"
#include "satellite/tool_conventions.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {
namespace {

ToolScreen pier_mount_questions(ToolVariables& v);
ToolScreen pier_mount_follow_up(ToolVariables& v);

constexpr std::string_view printer_question = "DO YOU WANT THE PRINTER  ----------     1 = ON      2 = OFF ";
static_assert(printer_question.size() == 60);

constexpr std::string_view diameter_prompt = "                       ENTER THE DIAMETER ---- IN INCHES ";
constexpr std::string_view depth_prompt = "                       ENTER THE DEPTH ------- IN INCHES ";
static_assert(diameter_prompt.size() == 57 && depth_prompt.size() == 57);

constexpr std::string_view result_text = "            THE CONCRETE NEEDED FOR YOUR PIER MOUNT IS ";
static_assert(result_text.size() == 55);

constexpr std::string_view in_cubic_feet = "###.## CUBIC FEET";
constexpr std::string_view in_cubic_yards = "###.## CUBIC YARD";

void print_report(const ToolVariables& v) {
    const std::string margin(10, ' ');
    printer_title_box(10, 20, "*  CONCRETE  NEEDED  FOR  PIER MOUNT  *");
    printer_newlines(2);
    printer_text(margin + "DATE          ");
    printer_line(date_string());
    printer_text(margin + "TIME          ");
    printer_line(time_string());
    printer_newlines(2);
    printer_line("      INFORMATION BASED ON THE FOLLOWING PIER SIZE");
    printer_newline();
    printer_text(margin + "THE DIAMETER IN INCHES  =  ");
    printer_number(v.pier_diameter);
    printer_newline();
    printer_text(margin + "THE DEPTH    IN INCHES  =  ");
    printer_number(v.pier_depth);
    printer_newlines(3);
    printer_text("       THE CONCRETE NEEDED IS  ");
    if (pier_shown_in_cubic_feet(v.pier_cubic_yards)) {
        printer_using(in_cubic_feet, v.pier_cubic_feet);
    } else {
        printer_using(in_cubic_yards, v.pier_cubic_yards);
    }
    // A report in cubic feet closes as one in cubic yards does, so every report ends
    // with the asterisk line and leaves the paper at the same place.
    printer_newlines(3);
    // 80 asterisks fill the line, so the printer ends it by itself and the line end
    // after them leaves one blank line.
    printer_line(std::string(80, '*'));
    printer_newlines(4);
}

ToolScreen pier_mount_questions(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(4);
    v.pier_diameter = ask_measure(diameter_prompt, smallest_concrete_measure);
    start_tone();
    v.pier_depth = ask_measure(depth_prompt, smallest_concrete_measure);
    start_tone();
    print_newlines(2);

    v.pier_radius = store(pier_radius_of(v.pier_diameter));
    v.pier_cubic_inches = store(pier_cubic_inches_of(v.pier_radius, v.pier_depth));
    v.cubic_inches_per_foot = store(cubic_inches_in_a_cubic_foot);
    v.pier_cubic_feet = store(pier_cubic_feet_of(v.pier_cubic_inches, v.cubic_inches_per_foot));
    v.pier_cubic_yards = store(pier_cubic_yards_of(v.pier_cubic_feet));

    print_text(std::string(23, ' ') + std::string(37, '*'));
    print_newlines(3);
    print_text(result_text);
    if (pier_shown_in_cubic_feet(v.pier_cubic_yards)) {
        print_using(in_cubic_feet, v.pier_cubic_feet);
    } else {
        print_using(in_cubic_yards, v.pier_cubic_yards);
    }
    print_newline();
    if (printer_on(v)) print_report(v);
    key_pause(v, 20, 33);
    return {&pier_mount_follow_up};
}

ToolScreen pier_mount_follow_up(ToolVariables& v) {
    static constexpr FollowUpMenu menu{6, 29, "1 = NEW PIER MOUNT DESIGN", 1, 29, "PLEASE ENTER YOUR SELECTION "};
    return follow_up_menu(v, menu, {&pier_mount_calculator}, {&pier_mount_follow_up});
}

}  // namespace

ToolScreen pier_mount_calculator(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(4);
    print_title_box(23, 20, "*  CONCRETE  NEEDED  FOR  PIER MOUNT  *");
    if (!printer_question_answered(v, 16, 15, printer_question)) return {&pier_mount_calculator};
    return {&pier_mount_questions};
}

}  // namespace zenola::satellite
