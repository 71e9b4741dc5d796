// The screens of the tool that every calculator returns to or calls.
#pragma once

#include "satellite/tool_variables.h"

namespace zenola::satellite {

ToolScreen tool_menu(ToolVariables& v);
// The warning for a wrong one-key answer; returns to its caller, which draws its own
// screen again.
void wrong_response_warning(ToolVariables& v);
ToolScreen leave_tool(ToolVariables& v);

// The look-angle calculator, entered from tool menu item 4 and from its follow-up menu.
ToolScreen look_angle_calculator(ToolVariables& v);

}  // namespace zenola::satellite
