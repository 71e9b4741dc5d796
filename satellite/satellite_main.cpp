// ORBENTA.EXE, the satellite information tool: a menu of four calculators for people who
// install and aim satellite dishes, started by the launcher and ended back into it.
#include "console/control/program.h"
#include "satellite/tool_screens.h"

int main() {
    zenola::start_program("ORBENTA.EXE");
    static zenola::satellite::ToolVariables variables;
    zenola::register_variables([] { variables = {}; });
    zenola::run_screens(zenola::satellite::ToolScreen{&zenola::satellite::tool_menu}, variables);
    zenola::end_program();
}
