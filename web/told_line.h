// A line the session's programs tell for after the session, as the server reads it: the
// suite's "WHO: report not printed (REASON); kept in FILE" names a report kept unprinted,
// which the page lists and offers for download from where it is.
#pragma once

#include <string>
#include <string_view>

namespace zenola::web {

// The file such a line names, or "" for any other line. A reason could hold the words
// too: the file is the first tail after them that is a kept job there, a regular file of
// this user's named *.prn (nothing else is offered to the page, whatever a line says).
std::string kept_report_named(std::string_view line);

// "not printed (REASON)" of a line that names `file`.
std::string unprinted_why(std::string_view line, std::string_view file);

}  // namespace zenola::web
