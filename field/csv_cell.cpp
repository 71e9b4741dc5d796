/*
 * Builds the cell in two steps, the apostrophe first and the quoting second, so that an apostrophe
 * ends up inside the quotes.
 */
#include "field/csv_cell.h"

namespace zenola::field {

std::string csv_text_cell(std::string_view text) {
    std::string cell;
    // For example, =A,B becomes '=A,B and is then quoted for its comma.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) cell = "'";
    cell += text;
    const bool quote = cell.find_first_of(",\"\r\n") != std::string::npos ||
                       (!cell.empty() && (cell.front() == ' ' || cell.back() == ' '));
    if (!quote) return cell;
    std::string quoted = "\"";
    for (char c : cell) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

}  // namespace zenola::field
