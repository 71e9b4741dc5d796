// Draws the screen read from standard input (25 lines of glyphs, as transcripts show
// them) with the terminal backend's renderer, onto a terminal that shows a blank screen
// with its cursor at the top left, as after the suite's clear_screen. The bytes go to
// standard output between the markers the measuring script looks for.
#include <unistd.h>

#include <iostream>
#include <map>
#include <string>

#include "platform/cp437.h"
#include "platform/screen_renderer.h"

using namespace zenola::platform;

int main() {
    std::map<std::string, std::uint8_t> code_of;
    for (int code = 255; code >= 0; --code) code_of[std::string(cp437_glyph(static_cast<std::uint8_t>(code)))] = static_cast<std::uint8_t>(code);
    code_of[" "] = ' ';

    static Cell video[screen_rows][screen_columns];
    std::string line;
    for (int row = 0; row < screen_rows && std::getline(std::cin, line); ++row) {
        int column = 0;
        for (std::size_t i = 0; i < line.size() && column < screen_columns;) {
            const auto lead = static_cast<unsigned char>(line[i]);
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const auto found = code_of.find(line.substr(i, length));
            video[row][column++].code = found == code_of.end() ? '?' : found->second;
            i += length;
        }
    }
    static TerminalState t{};
    t.shown_valid = 1;  // blank cells in the screen's colours, as TerminalState starts
    t.hardware_cursor_row = 1;
    t.hardware_cursor_column = 1;
    t.hardware_attribute = text_attribute;
    t.hardware_attribute_known = 1;
    t.window_rows = screen_rows;
    t.window_columns = screen_columns;
    const std::string bytes = render(video, Cursor{}, t);
    const std::string begin = "@@BEGIN@@", end = "@@END@@";
    write(STDOUT_FILENO, begin.data(), begin.size());
    write(STDOUT_FILENO, bytes.data(), bytes.size());
    write(STDOUT_FILENO, end.data(), end.size());
}
