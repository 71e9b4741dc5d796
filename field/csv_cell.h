// A text cell of a csv line, written so that a spreadsheet shows it as the text it is.
// Free of I/O.
#pragma once

#include <string>
#include <string_view>

namespace zenola::field {

// Quoted when it holds a comma, a quote, a line end or a blank at either end (a quote
// inside doubled). A text beginning with =, +, -, @, a tab or a carriage return would be run
// as a formula by a spreadsheet opening the file: it is written after a ' , which
// spreadsheets take as "this cell is text" (OWASP's rule against csv injection). Numbers are
// not text cells: a negative longitude stays -97.
std::string csv_text_cell(std::string_view text);

}  // namespace zenola::field
