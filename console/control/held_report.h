// A report the user must be able to read before the suite goes on (a fatal error report,
// a program of the suite itself missing): in a terminal run the screen that shows it stays
// until a key is pressed, with nothing added to it, and the report is repeated on standard
// error once the suite has left the screen. A scripted run goes on at once, as ever.
#pragma once

#include <string_view>

namespace zenola {

void hold_report(std::string_view report);

}  // namespace zenola
