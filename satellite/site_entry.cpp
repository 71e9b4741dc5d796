// The look-angle calculator's first three screens: the printer question, the band
// question and the site, which is combined into radians for the report.
#include <optional>
#include <string>

#include "console/control/number_operations.h"
#include "console/control/program.h"
#include "console/screen/line_input.h"
#include "console/screen/screen.h"
#include "satellite/look_angle_screens.h"
#include "satellite/site_answer.h"
#include "satellite/site_position.h"
#include "satellite/tool_conventions.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {
namespace {

ToolScreen band_question(ToolVariables& v);
ToolScreen site_questions(ToolVariables& v);

constexpr std::string_view printer_question = "DO YOU WANT THE PRINTER ----  1 = ON    2 = OFF ";
static_assert(printer_question.size() == 48);
constexpr std::string_view band_prompt = "PLEASE ENTER YOUR SELECTION ";
static_assert(band_prompt.size() == 28);

ToolScreen printer_screen(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(3);
    print_title_box(28, 14, "*   FINDING  SATELLITES   *");
    if (!printer_question_answered(v, 16, 19, printer_question)) return {&printer_screen};
    return {&band_question};
}

// A wrong key shows this screen again; the printer answer stands.
ToolScreen band_question(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(7);
    print_line(std::string(24, ' ') + "WHICH SATELLITES DO YOU WANT TO PLOT");
    print_newlines(2);
    const std::string indent(34, ' ');
    print_line(indent + "1 = C BAND");
    print_newline();
    print_line(indent + "2 = KU BAND");
    print_newline();
    print_line(indent + "3 = BOTH");
    print_newlines(2);
    locate(20, 29);
    print_text(band_prompt);
    LookAngleVariables& look = v.look;
    read_one_key(look.band_key);
    look.band_choice = store(value_of(look.band_key));
    look.band_key = "";
    if (look.band_choice == 1 || look.band_choice == 2 || look.band_choice == 3) return {&site_questions};
    wrong_response_warning(v);
    return {&band_question};
}

// Asks with `prompt` until site_answer accepts the typed line and `also_accepts` the
// value; each refusal sounds the refusal tone and asks again on the next row.
template <class Check>
Single ask_site_answer(std::string_view prompt, SiteQuestion question, Check also_accepts) {
    for (;;) {
        const std::optional<Single> answer = site_answer(input_line(prompt), question);
        if (answer && also_accepts(*answer)) return *answer;
        refusal_tone();
    }
}

Single ask_site_answer(std::string_view prompt, SiteQuestion question) {
    return ask_site_answer(prompt, question, [](Single) { return true; });
}

// Degrees, minutes and seconds of one coordinate, combined as the answers come; the
// answers themselves are kept for the report's site lines, the degrees with the sign a
// hemisphere letter gave them.
void ask_coordinate(std::string_view degrees_prompt, SiteQuestion degrees_question, Single& combined,
                    Single& degrees, Single& minutes, Single& seconds) {
    const double limit = coordinate_limit(degrees_question);
    combined = ask_site_answer(degrees_prompt, degrees_question);
    degrees = combined;
    start_tone();
    minutes = ask_site_answer("MINUTES ", SiteQuestion::minutes,
                              [&](Single m) { return within_coordinate_limit(degrees, m, 0, limit); });
    combined = add_minutes(combined, minutes);
    start_tone();
    seconds = ask_site_answer("SECONDS ", SiteQuestion::seconds,
                              [&](Single s) { return within_coordinate_limit(degrees, minutes, s, limit); });
    combined = add_seconds(combined, seconds);
}

ToolScreen site_questions(ToolVariables& v) {
    LookAngleVariables& look = v.look;
    clear_screen_with_start_tone();
    print_newlines(3);
    look.city_name = input_text("CITY ");
    start_tone();
    look.state_name = input_text("STATE ");
    start_tone();
    ask_coordinate("SITE LATITUDE DEGREES (NORTH / SOUTH) ", SiteQuestion::latitude_degrees, look.site_latitude,
                   look.latitude_degrees, look.latitude_minutes, look.latitude_seconds);
    start_tone();
    ask_coordinate("SITE LONGITUDE DEGREES (EAST / WEST) ", SiteQuestion::longitude_degrees, look.site_longitude,
                   look.longitude_degrees, look.longitude_minutes, look.longitude_seconds);
    start_tone();
    // No tone after the last answer: the next one opens the report.
    look.magnetic_declination = ask_site_answer("MAGNETIC DECLINATION (+ EAST) (- WEST) ", SiteQuestion::declination);
    look.degrees_per_radian = degrees_per_radian_of_written_pi();
    look.site_latitude = to_radians(look.site_latitude, look.degrees_per_radian);
    look.site_longitude = to_radians(look.site_longitude, look.degrees_per_radian);
    return {&look_angle_report};
}

}  // namespace

// Every start, from the tool menu or the follow-up menu, forgets the last site.
ToolScreen look_angle_calculator(ToolVariables& v) {
    clear_variables();
    return printer_screen(v);
}

}  // namespace zenola::satellite
