// The satellite information tool's variables: one struct for the whole program, reset
// by clear_variables.
#pragma once

#include <string>

#include "console/control/program.h"
#include "console/numbers/numbers.h"
#include "satellite/look_angle_variables.h"

namespace zenola::satellite {

struct ToolVariables {
    // The tool menu, the one-key questions and the warning.
    std::string menu_key;         // the key read at the tool menu
    Single menu_choice = 0;       // value_of(menu_key)
    std::string printer_key;      // the key read at a printer question; "" again right after
    Single printer_choice = 0;    // 1 (print the report) or 2 (screen only) once accepted
    std::string any_key;          // the key read at a key pause; "" again right after, never used
    std::string follow_up_key;    // the key read at a follow-up menu; "" again right after
    Single follow_up_choice = 0;  // value_of(follow_up_key)
    Single warble_angle = 0;      // radians; drives the pitch of the warning's warble
    Single wait_target_second = 0;  // the whole second at which the warning's pause ends

    // The focal length and F/D ratio of a dish.
    std::string dish_description;  // size and maker as typed; never empty once accepted
    Single dish_diameter = 0;      // inches, at least 1
    Single dish_depth = 0;         // inches, at least 1
    Single focal_length = 0;       // inches
    Single fd_ratio = 0;           // focal_length / dish_diameter
    Single description_length = 0;  // characters of dish_description
    Single centring_spaces = 0;    // (80 - description_length) / 2, blanks before the description

    // The concrete for a square pad; all six set to 0 at the start of every run.
    Single pad_width = 0;  // inches, each measure above the 0.01 limit
    Single pad_length = 0;
    Single pad_depth = 0;
    Single pad_cubic_inches = 0;
    Single pad_cubic_feet = 0;
    Single pad_cubic_yards = 0;

    // The concrete for a pier mount.
    Single pier_diameter = 0;  // inches, each measure above the 0.01 limit
    Single pier_depth = 0;
    Single pier_radius = 0;
    Single pier_cubic_inches = 0;
    Single cubic_inches_per_foot = 0;  // 12 * 12 * 12
    Single pier_cubic_feet = 0;
    Single pier_cubic_yards = 0;

    LookAngleVariables look;  // the look-angle calculator's own variables
};

using ToolScreen = Next<ToolVariables>;

}  // namespace zenola::satellite
