// The printer line as the printer operations keep it, free of any port: the column (the
// characters sent since the last line end), the automatic line end after the 80th
// character, the fit rule and the zones. Each operation gives the bytes to send.
#pragma once

#include <string>
#include <string_view>

namespace zenola {

inline constexpr int printer_width = 80;
inline constexpr std::string_view printer_line_end = "\r\n";

class PrinterColumn {
public:
    int column() const { return column_; }

    // The bytes of `text`: a line end first when the text fits on a line but not on the
    // rest of this one, and a line end after every 80th character of a line.
    std::string text(std::string_view text);
    // CR LF, not counted in the column; the column becomes 0.
    std::string line_end();
    // Spaces to the next zone (0, 14, 28, 42, 56), or a line end from column 56 on.
    std::string zone();

private:
    int column_ = 0;
};

}  // namespace zenola
