// The tool's own menu and the way out of the tool.
#include <string>

#include "console/control/number_operations.h"
#include "console/control/program.h"
#include "console/screen/screen.h"
#include "satellite/tool_conventions.h"
#include "satellite/tool_screens.h"

namespace zenola::satellite {

// Shows the menu once and names the next screen; a wrong key names this same menu, which then
// starts from a cleared screen.
ToolScreen tool_menu(ToolVariables& v) {
    clear_screen_with_start_tone();
    print_newlines(2);
    print_title_box(27, 15, "*   SATELLITE INFORMATION   *");
    print_newlines(2);

    const std::string item(24, ' ');
    print_line(item + "1 = FIND FOCAL LENGTH & F/D RATIO");
    print_newline();
    print_line(item + "2 = FIND CONCRETE VOL. FOR SQUARE PAD");
    print_newline();
    print_line(item + "3 = FIND CONCRETE VOL. FOR PIER MOUNT");
    print_newline();
    print_line(item + "4 = FIND THE SATELLITE LOCATIONS");
    print_newline();
    print_line(item + "5 = RETURN TO MAIN MENU");
    print_newlines(2);

    // The five items stand on rows 10 to 18 and the line ends after them leave the cursor on row
    // 21, so the prompt is placed on row 20 explicitly.
    locate(20, 29);
    print_text("PLEASE ENTER YOUR SELECTION ");
    // The key stays in menu_key after the choice; the next read empties it.
    read_one_key(v.menu_key);
    v.menu_choice = store(value_of(v.menu_key));
    if (v.menu_choice == 1) return {&focal_length_calculator};
    if (v.menu_choice == 2) return {&square_pad_calculator};
    if (v.menu_choice == 3) return {&pier_mount_calculator};
    if (v.menu_choice == 4) return {&look_angle_calculator};
    if (v.menu_choice == 5) return {&leave_tool};
    wrong_response_warning(v);
    return {&tool_menu};
}

// Has no screen to return, so it relies on end_program not coming back.
ToolScreen leave_tool(ToolVariables&) {
    clear_screen();
    end_program();
}

}  // namespace zenola::satellite
