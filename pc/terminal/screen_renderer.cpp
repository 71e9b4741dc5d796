#include "pc/terminal/screen_renderer.h"

#include <algorithm>


namespace zenola::pc {
namespace {

constexpr int past_last_column = screen_columns + 1;

// Codes 0, 32 and 255 all draw as a blank; a terminal cell cannot tell them apart.
std::uint8_t drawn_as(std::uint8_t code) { return code == 0 || code == 255 ? ' ' : code; }

bool looks_same(const Cell& a, const Cell& b) {
    return a.attribute == b.attribute && drawn_as(a.code) == drawn_as(b.code);
}

bool blank_in(const Cell& cell, std::uint8_t attribute) {
    return drawn_as(cell.code) == ' ' && cell.attribute == attribute;
}

std::string number(int n) { return std::to_string(n); }

std::string cursor_position(int row, int column) {
    if (row == 1 && column == 1) return "\x1b[H";
    if (column == 1) return "\x1b[" + number(row) + "H";
    return "\x1b[" + number(row) + ";" + number(column) + "H";
}

std::string cursor_forward(int n) { return n == 1 ? "\x1b[C" : "\x1b[" + number(n) + "C"; }
std::string column_absolute(int column) { return column == 1 ? "\r" : "\x1b[" + number(column) + "G"; }

const std::string& shorter(const std::string& a, const std::string& b) { return b.size() < a.size() ? b : a; }

// One pass of drawing: the record of the terminal and the bytes for it.
class Painter {
public:
    Painter(const Cell (&video)[screen_rows][screen_columns], TerminalState& t, const GlyphSet& glyphs)
        : video_(video), t_(t), glyphs_(glyphs) {}

    std::string& out() { return out_; }

    // The bytes, the terminal left in its normal character set: between drawings it never
    // stands in the alternate one, so whatever comes next (the shell's prompt included)
    // is shown as sent.
    std::string& finished() {
        switch_alternate(false);
        return out_;
    }

    void set_attribute(std::uint8_t attribute) {
        if (t_.hardware_attribute_known && t_.hardware_attribute == attribute) return;
        out_ += attribute_sequence(attribute);
        t_.hardware_attribute = attribute;
        t_.hardware_attribute_known = 1;
    }

    void cursor_shown(bool shown) {
        if (t_.hardware_cursor_shown == (shown ? 1 : 0)) return;
        out_ += shown ? "\x1b[?25h" : "\x1b[?25l";
        t_.hardware_cursor_shown = shown ? 1 : 0;
    }

    // The cursor to row, column (1-based), the shortest way there.
    void move_to(int row, int column) {
        const int at_row = t_.hardware_cursor_row;
        const int at_column = t_.hardware_cursor_column;
        if (at_row == row && at_column == column) return;
        std::string best = cursor_position(row, column);
        if (at_row != 0) {
            if (at_row == row) {
                best = shorter(best, horizontal(row, at_column, column));
            } else if (row > at_row && row - at_row <= 3) {
                // Line feeds go straight down; from past the last column only after a return.
                const std::string down(static_cast<std::size_t>(row - at_row), '\n');
                if (at_column != past_last_column) best = shorter(best, down + horizontal(row, at_column, column));
                best = shorter(best, "\r" + down + horizontal(row, 1, column));
            }
        }
        out_ += best;
        t_.hardware_cursor_row = static_cast<std::uint8_t>(row);
        t_.hardware_cursor_column = static_cast<std::uint8_t>(column);
    }

    // Writes the cell at row, column (1-based) as the video memory holds it.
    void put(int row, int column) {
        const Cell& cell = video_[row - 1][column - 1];
        move_to(row, column);
        set_attribute(cell.attribute);
        const Glyph& glyph = glyphs_[cell.code];
        switch_alternate(glyph.alternate);
        out_ += glyph.text();
        t_.shown[row - 1][column - 1] = cell;
        t_.hardware_cursor_column = static_cast<std::uint8_t>(column + 1);
    }

    // Erases from the cursor to the end of the line, or of the screen, in `attribute`.
    void erase(int row, int column, bool to_end_of_screen, int rows_drawn) {
        move_to(row, column);
        set_attribute(video_[row - 1][column - 1].attribute);
        out_ += to_end_of_screen ? "\x1b[J" : "\x1b[K";
        const Cell blank{' ', t_.hardware_attribute};
        const int last_row = to_end_of_screen ? rows_drawn : row;
        for (int r = row; r <= last_row; ++r) {
            for (int c = (r == row ? column : 1); c <= screen_columns; ++c) t_.shown[r - 1][c - 1] = blank;
        }
    }

private:
    void switch_alternate(bool alternate) {
        if (alternate == alternate_) return;
        out_ += alternate ? glyphs_.enter_alternate : glyphs_.leave_alternate;
        alternate_ = alternate;
    }

    // Moving along one row: rewriting the cells between (when they already show what they
    // hold, in the colours and the character set in use), a move forward, back, or to the column.
    std::string horizontal(int row, int from, int to) const {
        if (from == to) return "";
        std::string best = column_absolute(to);
        if (to > from && from != past_last_column) {
            best = shorter(best, cursor_forward(to - from));
            std::string rewrite;
            bool fits = true;
            for (int c = from; c < to && fits; ++c) {
                const Cell& cell = video_[row - 1][c - 1];
                const Glyph& glyph = glyphs_[cell.code];
                fits = t_.hardware_attribute_known && cell.attribute == t_.hardware_attribute &&
                       glyph.alternate == alternate_ && looks_same(cell, t_.shown[row - 1][c - 1]) &&
                       rewrite.size() < best.size();
                rewrite += glyph.text();
            }
            if (fits) best = shorter(best, rewrite);
        } else if (to < from && from != past_last_column && from - to <= 3) {
            best = shorter(best, std::string(static_cast<std::size_t>(from - to), '\b'));
        }
        return best;
    }

    const Cell (&video_)[screen_rows][screen_columns];
    TerminalState& t_;
    const GlyphSet& glyphs_;
    bool alternate_ = false;  // the terminal shows glyphs from its alternate character set
    std::string out_;
};

}  // namespace

bool window_large_enough(const TerminalState& t) {
    return t.window_rows >= needed_rows && t.window_columns >= screen_columns;
}

std::string attribute_sequence(std::uint8_t attribute) {
    // The PC orders its colours blue, green, red; ANSI orders them red, green, blue.
    static constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int foreground = attribute & 0x0F;
    const int background = (attribute >> 4) & 0x07;
    std::string sequence = "\x1b[0;";
    sequence += number((foreground & 0x08 ? 90 : 30) + ansi_of_pc[foreground & 0x07]);
    sequence += ";" + number(40 + ansi_of_pc[background]);
    if (attribute & 0x80) sequence += ";5";
    return sequence + "m";
}

std::string render(const Cell (&video)[screen_rows][screen_columns], const Cursor& cursor, TerminalState& t,
                   const GlyphSet& glyphs) {
    Painter paint(video, t, glyphs);
    if (!window_large_enough(t)) {
        if (t.small_window_notice) return "";
        paint.cursor_shown(false);
        paint.set_attribute(text_attribute);
        std::string& out = paint.out();
        out += "\x1b[H\x1b[2J";
        out += enlarge_request.substr(0, std::min<std::size_t>(enlarge_request.size(), t.window_columns));
        t.small_window_notice = 1;
        t.shown_valid = 0;
        t.hardware_cursor_row = 0;
        return paint.finished();
    }
    if (!t.shown_valid || t.small_window_notice) {
        // Everything again: the whole window cleared in the screen's colours first, so any
        // rows and columns beyond 80 x 25 are black as well.
        paint.cursor_shown(false);
        paint.set_attribute(text_attribute);
        paint.out() += "\x1b[2J";
        for (auto& row : t.shown) std::fill(std::begin(row), std::end(row), Cell{' ', text_attribute});
        t.shown_valid = 1;
        t.small_window_notice = 0;
    }
    const int rows_drawn = std::min<int>(screen_rows, t.window_rows);
    for (int row = 1; row <= rows_drawn; ++row) {
        for (int column = 1; column <= screen_columns; ++column) {
            if (looks_same(t.shown[row - 1][column - 1], video[row - 1][column - 1])) continue;
            const std::uint8_t attribute = video[row - 1][column - 1].attribute;
            if (blank_in(video[row - 1][column - 1], attribute)) {
                // Blanks to the end of the line are one erase; to the end of the screen, too.
                int last_changed = column;
                bool rest_blank = true;
                for (int c = column; c <= screen_columns && rest_blank; ++c) {
                    rest_blank = blank_in(video[row - 1][c - 1], attribute);
                    if (!looks_same(t.shown[row - 1][c - 1], video[row - 1][c - 1])) last_changed = c;
                }
                if (rest_blank) {
                    bool below_blank = true;
                    bool below_changed = false;
                    for (int r = row + 1; r <= rows_drawn && below_blank; ++r) {
                        for (int c = 1; c <= screen_columns && below_blank; ++c) {
                            below_blank = blank_in(video[r - 1][c - 1], attribute);
                            below_changed = below_changed || !looks_same(t.shown[r - 1][c - 1], video[r - 1][c - 1]);
                        }
                    }
                    const bool to_end_of_screen = below_blank && below_changed;
                    if (to_end_of_screen || last_changed - column + 1 > 3) {
                        paint.erase(row, column, to_end_of_screen, rows_drawn);
                        if (to_end_of_screen) row = rows_drawn;
                        break;
                    }
                }
            }
            paint.put(row, column);
        }
    }
    const bool cursor_wanted = t.cursor_visible && cursor.row <= rows_drawn;
    if (cursor_wanted) {
        paint.move_to(std::clamp<int>(cursor.row, 1, screen_rows), std::clamp<int>(cursor.column, 1, screen_columns));
    }
    paint.cursor_shown(cursor_wanted);
    return paint.finished();
}

}  // namespace zenola::pc
