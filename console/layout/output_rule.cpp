#include "console/layout/output_rule.h"

#include <algorithm>
#include <cstring>

#include "console/layout/line_rule.h"

namespace zenola::output {
namespace {

using pc::Cell;
using pc::screen_columns;
using pc::screen_rows;
using pc::scrolling_rows;
using pc::text_attribute;

constexpr Cell blank{' ', text_attribute};

// The cursor lives in the file the session's programs share: a program checks it when it
// attaches, and the cell it picks is taken within the screen here all the same.
Cell& cell_at_cursor(Machine& m) {
    const int row = std::clamp<int>(m.cursor.row, 1, screen_rows);
    const int column = std::clamp<int>(m.cursor.column, 1, screen_columns);
    return m.video[row - 1][column - 1];
}

// The held-back scroll of a line that filled row 24 (or 25) happens now.
void resolve_pending_wrap(Machine& m) {
    if (!m.cursor.pending_wrap) return;
    m.cursor.pending_wrap = 0;
    scroll(m);
}

void cursor_right(Machine& m) {
    m.cursor.pending_wrap = 0;
    if (m.cursor.column < screen_columns) {
        ++m.cursor.column;
    } else if (m.cursor.row < scrolling_rows) {
        ++m.cursor.row;
        m.cursor.column = 1;
    }
}

}  // namespace

void clear(Machine& m) {
    for (auto& row : m.video) {
        for (auto& cell : row) cell = blank;
    }
    m.cursor = {1, 1, 0};
}

void scroll(Machine& m) {
    std::memmove(&m.video[0], &m.video[1], sizeof(m.video[0]) * (scrolling_rows - 1));
    for (auto& cell : m.video[scrolling_rows - 1]) cell = blank;
    m.cursor.row = scrolling_rows;
    m.cursor.column = 1;
}

void put_character(Machine& m, std::uint8_t code, bool last_of_item) {
    resolve_pending_wrap(m);
    cell_at_cursor(m) = {code, text_attribute};
    if (m.cursor.column < screen_columns) {
        ++m.cursor.column;
        return;
    }
    if (m.cursor.row < scrolling_rows) {
        ++m.cursor.row;
        m.cursor.column = 1;
    } else if (last_of_item) {
        m.cursor.pending_wrap = 1;  // the cursor stays on the last cell until the next write
    } else {
        scroll(m);
    }
}

void line_end(Machine& m) {
    resolve_pending_wrap(m);
    if (m.cursor.row >= scrolling_rows) {
        scroll(m);
    } else {
        ++m.cursor.row;
        m.cursor.column = 1;
    }
}

void cursor_left(Machine& m) {
    if (m.cursor.pending_wrap) {
        m.cursor.pending_wrap = 0;  // back onto the cell the last character filled
    } else if (m.cursor.column > 1) {
        --m.cursor.column;
    } else if (m.cursor.row > 1) {
        --m.cursor.row;
        m.cursor.column = screen_columns;
    }
}

void write_glyphs(Machine& m, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        put_character(m, static_cast<std::uint8_t>(text[i]), i + 1 == text.size());
    }
}

int write_text(Machine& m, std::string_view text) {
    int bells = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(text[i]);
        const bool last = i + 1 == text.size();
        switch (code) {
            case 7:
                ++bells;
                break;
            case 9:  // blanks to the next column 8k + 1
                // A held scroll puts the cursor at column 1 of a fresh row first, so the
                // stop is counted from there.
                resolve_pending_wrap(m);
                do {
                    const bool at_stop = m.cursor.column % 8 == 0;
                    put_character(m, ' ', last && at_stop);
                    if (at_stop) break;
                } while (true);
                break;
            case 10:
            case 13:
                line_end(m);
                break;
            case 11:
                m.cursor = {1, 1, 0};
                break;
            case 12:
                clear(m);
                break;
            case 28:
                cursor_right(m);
                break;
            case 29:
                cursor_left(m);
                break;
            case 30:
                m.cursor.pending_wrap = 0;
                if (m.cursor.row > 1) --m.cursor.row;
                break;
            case 31:
                m.cursor.pending_wrap = 0;
                if (m.cursor.row < scrolling_rows) ++m.cursor.row;
                break;
            default:
                put_character(m, code, last);
        }
    }
    return bells;
}

void fit(Machine& m, std::size_t length) {
    if (m.cursor.pending_wrap) return;
    if (starts_new_line(m.cursor.column - 1, length, screen_columns)) line_end(m);
}

void zone(Machine& m) {
    const int column = m.cursor.pending_wrap ? 1 : m.cursor.column;
    const int skip = zone_spaces(column - 1, screen_columns);
    if (skip == 0) {
        line_end(m);
        return;
    }
    for (int i = 0; i < skip; ++i) put_character(m, ' ', i + 1 == skip);
}

void spaces(Machine& m, int count) {
    const int blanks = (count & 0xFF) % screen_columns;
    for (int i = 0; i < blanks; ++i) put_character(m, ' ', i + 1 == blanks);
}

}  // namespace zenola::output
