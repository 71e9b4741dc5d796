// Questions answered with one typed line: the prompt, the line editor, and the rules by
// which the answer item is taken from the line.
#pragma once

#include <string>
#include <string_view>

#include "console/numbers/numbers.h"

namespace zenola {

// The caller stores the result into a single (store), which rounds it and raises error 6
// for a number beyond the range of a single.
Extended input_number(std::string_view prompt);
std::string input_text(std::string_view prompt);

// The same prompt and line editor, giving the typed line whole, for a program that reads
// an answer by a rule of its own.
std::string input_line(std::string_view prompt);

// The answer items of a typed line, free of any I/O.
Extended number_item(std::string_view line);
std::string text_item(std::string_view line);

}  // namespace zenola
