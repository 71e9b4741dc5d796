// The screens of the tool that every calculator returns to or calls.
#pragma once

#include "satellite/tool_variables.h"

namespace zenola::satellite {

// The tool's own menu: four calculators and the way back to the launcher.
ToolScreen tool_menu(ToolVariables& v);
// The warning for a wrong one-key answer; returns to its caller, which draws its own
// screen again.
void wrong_response_warning(ToolVariables& v);
// Clears the screen and ends the tool; the launcher waiting for it shows its menu again.
ToolScreen leave_tool(ToolVariables& v);

// The calculators, each entered at its printer question from the tool menu and from
// choice 1 of its own follow-up menu.
ToolScreen focal_length_calculator(ToolVariables& v);
ToolScreen square_pad_calculator(ToolVariables& v);
ToolScreen pier_mount_calculator(ToolVariables& v);

// The look-angle calculator, entered from tool menu item 4 and from its follow-up menu.
ToolScreen look_angle_calculator(ToolVariables& v);

}  // namespace zenola::satellite
