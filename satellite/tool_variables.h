// The satellite information tool's variables: one struct for the whole program, reset
// by clear_variables.
#pragma once

#include <string>

#include "console/numbers.h"
#include "console/program.h"
#include "satellite/look_angle_variables.h"

namespace zenola::satellite {

struct ToolVariables {
    // Fields of the tool menu, the warning and the dish and concrete calculators go here.
    LookAngleVariables look;  // the look-angle calculator's own variables
};

using ToolScreen = Next<ToolVariables>;

}  // namespace zenola::satellite
