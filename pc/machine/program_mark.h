// The mark every program built on the machine library carries in its executable. A parent reads
// it before starting a child to learn whether the child joins the session's machine (and
// so draws through the session's record of the terminal) or is a program from elsewhere
// that writes on the terminal as it finds it.
#pragma once

#include <string>

namespace zenola::pc {

// True when the file at `path` is an executable that carries the mark.
bool joins_the_session(const std::string& path);

}  // namespace zenola::pc
