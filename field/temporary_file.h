// Unnamed temporary files for what a field command keeps on disk instead of in memory (the
// copy of a piped catalogue, the sorted pieces of a long listing): in $TMPDIR when it names
// a folder, else /tmp; gone however the program ends, as they have no name.
#pragma once

#include <string>

namespace zenola::field {

std::string temporary_folder();

// A descriptor open for reading and writing, or -1 with errno set.
int unnamed_temporary_file();

}  // namespace zenola::field
