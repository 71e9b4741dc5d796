// The look-angle calculator's screens after the site entry: the report pages and the
// follow-up menu.
#pragma once

#include "satellite/tool_variables.h"

namespace zenola::satellite {

// The report of the site just entered, page by page, then the follow-up menu.
ToolScreen look_angle_report(ToolVariables& v);

}  // namespace zenola::satellite
