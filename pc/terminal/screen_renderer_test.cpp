/*
 * Checks render() in two ways: some tests compare the exact bytes it returns, others feed those
 * bytes to a model terminal and compare the cells, colours and cursor it ends up with against the
 * video memory. Screen keeps the input together with the TerminalState that render() updates, so
 * successive render_now() calls build on one another. Where a test uses the model, the bytes of
 * each drawing must reach the same ModelTerminal in order, or the model and the record drift
 * apart. Input the model does not accept is collected as a fault while parsing goes on, and
 * expect_shows() reports it.
 */
#include "pc/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pc/machine/cp437.h"

namespace zenola::pc {
namespace {

// A small terminal that understands what the renderer may send (and notes anything else),
// so a test can check that the bytes really make the terminal show the video memory.
// Set up `eight_bit`, it reads every byte as one character, as a terminal does in a
// locale other than UTF-8, and SO and SI switch its alternate (line-drawing) character
// set on and off: such a cell shows as "acs:" and the byte.
class ModelTerminal {
public:
    // Cells start as "?" in attribute 0xEE rather than as blanks, so a blank cell that was neither
    // cleared nor drawn shows up as a mismatch.
    ModelTerminal(int rows, int columns, bool eight_bit = false)
        : rows_(rows), columns_(columns), eight_bit_(eight_bit), glyphs_(rows * columns, "?"),
          attributes_(rows * columns, 0xEE) {}

    // Position, colours and character set carry over from one call to the next, as on a real
    // terminal. A sequence has to arrive whole within one call: nothing is kept of a partial one.
    void feed(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                i = control_sequence(bytes, i);
            } else if (b == '\r') {
                column_ = 1;
                ++i;
            } else if (b == '\n') {
                if (row_ == rows_) faults_.push_back("line feed scrolled the window");
                row_ = std::min(row_ + 1, rows_);
                // A column past the last one (81 in an 80-column window) comes back to the last
                // cell here. The renderer does not lean on this: from there it sends a return
                // before any line feed.
                column_ = std::min(column_, columns_);
                ++i;
            } else if (b == '\b') {
                if (column_ > columns_) faults_.push_back("backspace from past the last column");
                column_ = std::max(1, column_ - 1);
                ++i;
            } else if (eight_bit_ && (b == 0x0E || b == 0x0F)) {
                alternate_ = b == 0x0E;
                ++i;
            } else if (b < 0x20 || b == 0x7f || (eight_bit_ && b >= 0x80 && b < 0xA0)) {
                // In UTF-8 mode SO and SI end up here as well, since only an eight-bit terminal
                // switches sets with them. Bytes 0x80 to 0x9F are controls in the eight-bit case
                // only; in UTF-8 they occur inside characters.
                faults_.push_back("control byte " + std::to_string(b) + " sent as text");
                ++i;
            } else if (eight_bit_) {
                write_glyph((alternate_ ? "acs:" : "") + bytes.substr(i, 1));
                ++i;
            } else {
                // The lead byte gives the length of the character: "╔" starts with 0xE2, which is
                // below 0xF0, so three bytes are taken as one cell. Well-formed UTF-8 is assumed;
                // a stray continuation byte would be read as the start of a two-byte character.
                std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                write_glyph(bytes.substr(i, length));
                i += length;
            }
        }
    }

    std::string glyph(int row, int column) const { return glyphs_[index(row, column)]; }
    std::uint8_t attribute(int row, int column) const { return attributes_[index(row, column)]; }
    int row() const { return row_; }
    int column() const { return column_; }
    bool cursor_shown() const { return cursor_shown_; }
    bool in_alternate_set() const { return alternate_; }
    const std::vector<std::string>& faults() const { return faults_; }

private:
    // Turns the 1-based row and column into a row-major offset: row 3, column 42 of an 80-column
    // window is 2 * 80 + 41 = 201.
    std::size_t index(int row, int column) const { return static_cast<std::size_t>((row - 1) * columns_ + column - 1); }

    void write_glyph(const std::string& glyph) {
        // The wrap is put off until the next glyph: writing column 80 of 80 leaves column_ at 81
        // on the same row. That is why filling the bottom-right cell is no fault, while one more
        // glyph after it is.
        if (column_ > columns_) {  // the wrap a write past the last column makes
            if (row_ == rows_) faults_.push_back("a write past the bottom-right cell scrolled");
            column_ = 1;
            row_ = std::min(row_ + 1, rows_);
        }
        glyphs_[index(row_, column_)] = glyph;
        attributes_[index(row_, column_)] = attribute_;
        ++column_;
    }

    // Erased cells take the current attribute, so an erase sent before the right colour is set is
    // caught by the attribute comparison. The cursor stays where it is.
    void erase(int from_row, int from_column, int to_row) {
        for (int r = from_row; r <= to_row; ++r) {
            for (int c = (r == from_row ? from_column : 1); c <= columns_; ++c) {
                glyphs_[index(r, c)] = " ";
                attributes_[index(r, c)] = attribute_;
            }
        }
    }

    // Parses one sequence starting at the escape byte and returns the index just after it, where
    // feed() goes on. After an escape without "[" only the escape is skipped, so the bytes behind
    // it are read as text.
    std::size_t control_sequence(const std::string& bytes, std::size_t start) {
        if (start + 1 >= bytes.size() || bytes[start + 1] != '[') {
            faults_.push_back("escape without CSI");
            return start + 1;
        }
        std::size_t i = start + 2;
        std::string parameters;
        while (i < bytes.size() && ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';' || bytes[i] == '?')) {
            parameters += bytes[i++];
        }
        if (i == bytes.size()) {
            faults_.push_back("sequence cut short");
            return i;
        }
        const char final_byte = bytes[i];
        std::vector<int> numbers;
        std::string field;
        // The added ";" closes the last field, so numbers has at least one entry and numbers[0]
        // can be read even for "\x1b[H". An empty field becomes -1, and "?" is dropped here
        // because the mode check looks at the raw parameters.
        for (char ch : parameters + ";") {
            if (ch == ';') {
                numbers.push_back(field.empty() ? -1 : std::stoi(field));
                field.clear();
            } else if (ch != '?') {
                field += ch;
            }
        }
        // A missing first parameter counts as 1, which suits the moves: "\x1b[C" goes one column
        // and "\x1b[10H" means row 10, column 1. The J case reads numbers[0] itself, since there a
        // missing parameter means from the cursor on.
        const int first = numbers[0] < 0 ? 1 : numbers[0];
        switch (final_byte) {
            case 'H':
                row_ = first;
                column_ = numbers.size() > 1 && numbers[1] > 0 ? numbers[1] : 1;
                break;
            case 'C': column_ = std::min(columns_, column_ + first); break;
            case 'G': column_ = first; break;
            // From past the last column the erase takes in the last cell, because the cursor still
            // stands on it until the wrap happens.
            case 'K': erase(row_, std::min(column_, columns_), row_); break;
            case 'J':
                if (numbers[0] == 2) {
                    erase(1, 1, rows_);
                } else {
                    erase(row_, std::min(column_, columns_), rows_);
                }
                break;
            case 'm': attribute_ = sgr_attribute(numbers); break;
            case 'h':
            case 'l':
                if (parameters == "?25") {
                    cursor_shown_ = final_byte == 'h';
                } else {
                    faults_.push_back("mode " + parameters);
                }
                break;
            default: faults_.push_back(std::string("sequence ending ") + final_byte);
        }
        return i + 1;
    }

    std::uint8_t sgr_attribute(const std::vector<int>& numbers) {
        // The same table as in attribute_sequence() serves for the way back: it swaps 1 with 4 and
        // 3 with 6, so it is its own inverse.
        static constexpr int pc_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        // Each sequence starts from grey on black instead of the current colours. This fits
        // because attribute_sequence() begins with a reset (0) and then names both colours. For
        // "0;93;44" the result is 8 + 6 = 14 on background 1, which is 0x1E.
        int foreground = 7, background = 0, blink = 0;
        for (int n : numbers) {
            if (n >= 30 && n <= 37) foreground = pc_of_ansi[n - 30];
            if (n >= 90 && n <= 97) foreground = 8 + pc_of_ansi[n - 90];
            if (n >= 40 && n <= 47) background = pc_of_ansi[n - 40];
            if (n == 5) blink = 0x80;
        }
        return static_cast<std::uint8_t>(blink | background << 4 | foreground);
    }

    int rows_, columns_;
    bool eight_bit_;
    bool alternate_ = false;
    int row_ = 1, column_ = 1;
    std::uint8_t attribute_ = 0x70;  // the user's own colours, whatever they are: not ours
    bool cursor_shown_ = false;  // as the backend leaves it when it takes the terminal
    std::vector<std::string> glyphs_;
    std::vector<std::uint8_t> attributes_;
    std::vector<std::string> faults_;
};

struct Screen {
    Cell video[screen_rows][screen_columns];
    Cursor cursor;
    TerminalState state{};
    // Points at a set owned elsewhere, which has to outlive the Screen; a test replaces it before
    // its first drawing.
    const GlyphSet* glyphs = &unicode_glyphs();

    Screen(int window_rows = 25, int window_columns = 80) {
        state.window_rows = static_cast<std::uint16_t>(window_rows);
        state.window_columns = static_cast<std::uint16_t>(window_columns);
    }

    void text(int row, int column, std::string_view s) {
        // Sets the codes and leaves the attributes alone. Bytes above 0x7F pass through as codes,
        // so "\xc9" is code 201. The end of the row is not checked: the caller keeps the text
        // within 80 columns.
        for (char ch : s) video[row - 1][column++ - 1].code = static_cast<std::uint8_t>(ch);
    }

    // Drawing changes state, so a second call with nothing altered returns an empty string.
    std::string render_now() { return render(video, cursor, state, *glyphs); }
};

// Every cell the window shows holds the video memory's glyph and colours, and the
// terminal is back in its normal character set.
void expect_shows(const ModelTerminal& terminal, const Screen& s, int rows_drawn) {
    EXPECT_TRUE(terminal.faults().empty()) << terminal.faults().front();
    // A failed ASSERT leaves this helper only; the calling test carries on with its next
    // statement.
    ASSERT_FALSE(terminal.in_alternate_set());
    for (int r = 1; r <= rows_drawn; ++r) {
        // Columns beyond 80 are not compared, even where the window has them.
        for (int c = 1; c <= screen_columns; ++c) {
            const Cell& cell = s.video[r - 1][c - 1];
            const Glyph& glyph = (*s.glyphs)[cell.code];
            const std::string expected = (glyph.alternate ? "acs:" : "") + std::string(glyph.text());
            ASSERT_EQ(terminal.glyph(r, c), expected) << "row " << r << " column " << c;
            ASSERT_EQ(terminal.attribute(r, c), cell.attribute) << "row " << r << " column " << c;
        }
    }
}

TEST(ScreenRenderer, FirstDrawingClearsInTheScreensColoursAndSendsOnlyText) {
    Screen s;
    s.text(3, 10, "MAIN MENU");
    const std::string bytes = s.render_now();
    // The attribute comes before the clear so that the window is erased in it. No "\x1b[?25l"
    // appears because the record already has the cursor hidden.
    EXPECT_EQ(bytes, "\x1b[0;37;40m\x1b[2J\x1b[3;10HMAIN MENU");
    ModelTerminal terminal(25, 80);
    terminal.feed(bytes);
    expect_shows(terminal, s, 25);
    EXPECT_FALSE(terminal.cursor_shown());
}

TEST(ScreenRenderer, AfterwardsOnlyChangedCellsAreSent) {
    Screen s;
    s.text(3, 10, "MAIN MENU");
    s.render_now();
    EXPECT_EQ(s.render_now(), "") << "nothing changed, nothing sent";

    s.text(3, 13, "N");   // same glyph again: not a change
    s.text(10, 1, "A");
    s.text(10, 3, "C");   // one unchanged blank between: rewritten rather than jumped
    s.text(20, 70, "Z");
    EXPECT_EQ(s.render_now(), "\x1b[10HA C\x1b[20;70HZ");

    s.video[10 - 1][0].code = 0;  // code 0 draws as a blank too
    s.video[20 - 1][69].code = 255;
    // Each blank is a single changed cell, and the renderer erases to the end of a line only for
    // more than three, so plain spaces are sent.
    EXPECT_EQ(s.render_now(), "\x1b[10H \x1b[20;70H ");
    s.video[10 - 1][0].code = ' ';
    EXPECT_EQ(s.render_now(), "") << "0, 32 and 255 look the same";
}

TEST(ScreenRenderer, EveryCodeDrawsAsItsGlyph) {
    Screen s;
    // The 256 codes fill rows 1 to 3 and 16 cells of row 4. Code 201 lands at 201 / 80 = 2 and 201
    // % 80 = 41, which is row 3, column 42.
    for (int code = 0; code < 256; ++code) s.video[code / 80][code % 80].code = static_cast<std::uint8_t>(code);
    const std::string bytes = s.render_now();
    ModelTerminal terminal(25, 80);
    terminal.feed(bytes);  // a code sent as a control byte would be noted as a fault
    expect_shows(terminal, s, 25);
    EXPECT_EQ(terminal.glyph(3, 42), "╔");  // code 201
}

TEST(ScreenRenderer, ClearedAreasAreErasedNotOverwritten) {
    Screen s;
    for (int r = 1; r <= 24; ++r) s.text(r, 1, std::string(80, '*'));
    s.render_now();
    for (auto& row : s.video) std::fill(std::begin(row), std::end(row), Cell{});
    EXPECT_EQ(s.render_now(), "\x1b[H\x1b[J");

    s.text(5, 1, "A LONG LINE OF TEXT");
    s.render_now();
    s.text(5, 1, "                   ");
    EXPECT_EQ(s.render_now(), "\r\x1b[K") << "back to column 1 of the same row, then erase";
}

TEST(ScreenRenderer, ColoursChangeOnlyWhereTheAttributeDoes) {
    Screen s;
    s.text(1, 1, "AB");
    s.video[0][1].attribute = 0x1E;  // yellow on blue
    s.text(1, 5, "C");
    const std::string bytes = s.render_now();
    EXPECT_NE(bytes.find("A\x1b[0;93;44mB"), std::string::npos) << bytes;
    // The first drawing's own "\x1b[0;37;40m" stands before B, so the search starts at B. If the
    // first match from there is also the last in the string, the colours went back exactly once.
    EXPECT_EQ(bytes.find("\x1b[0;37;40m", bytes.find("B")), bytes.rfind("\x1b[0;37;40m")) << "back once, for C";
    ModelTerminal terminal(25, 80);
    terminal.feed(bytes);
    expect_shows(terminal, s, 25);
}

TEST(ScreenRenderer, TheCursorShowsOnlyWhenWantedAtTheMachinesCursor) {
    Screen s;
    s.render_now();
    s.state.cursor_visible = 1;
    s.cursor = {7, 12, 0};
    EXPECT_EQ(s.render_now(), "\x1b[7;12H\x1b[?25h");
    s.text(7, 12, "5");  // a typed key: drawn where the cursor stands, the cursor moves on
    s.cursor = {7, 13, 0};
    // Drawing the digit already takes the terminal's cursor from column 12 to 13, where it is
    // wanted, so no move follows.
    EXPECT_EQ(s.render_now(), "5");
    s.state.cursor_visible = 0;
    EXPECT_EQ(s.render_now(), "\x1b[?25l");
}

TEST(ScreenRenderer, TwentyFourRowWindowLeavesRowTwentyFiveOut) {
    Screen s(24, 80);
    // The window's bottom-right cell: once it is drawn, one more glyph or a line feed would
    // scroll, and the model would note it.
    s.text(24, 80, "X");
    s.text(25, 1, "HIDDEN");
    s.state.cursor_visible = 1;
    s.cursor = {25, 1, 0};
    const std::string bytes = s.render_now();
    ModelTerminal terminal(24, 80);
    terminal.feed(bytes);
    expect_shows(terminal, s, 24);
    EXPECT_EQ(bytes.find("HIDDEN"), std::string::npos);
    EXPECT_FALSE(terminal.cursor_shown()) << "the cursor on row 25 cannot be shown";
}

TEST(ScreenRenderer, SmallWindowShowsTheRequestThenRedrawsWholeWhenLargeAgain) {
    Screen s;
    // The model stays at 25 x 80 throughout; the window shrinks only in the sizes the renderer
    // reads from state.
    ModelTerminal terminal(25, 80);
    s.text(2, 2, "KEEP ME");
    terminal.feed(s.render_now());
    s.state.window_rows = 20;
    s.state.window_columns = 60;
    std::string bytes = s.render_now();
    EXPECT_EQ(bytes, "\x1b[H\x1b[2J" + std::string(enlarge_request));
    terminal.feed(bytes);
    s.text(3, 3, "CHANGED WHILE SMALL");
    EXPECT_EQ(s.render_now(), "") << "the request stays; nothing else is drawn";

    s.state.window_columns = 30;
    s.state.small_window_notice = 0;  // a resize: the request is written again, cut to fit
    bytes = s.render_now();
    EXPECT_EQ(bytes, "\x1b[H\x1b[2J" + std::string(enlarge_request.substr(0, 30)));
    terminal.feed(bytes);

    s.state.window_rows = 25;
    s.state.window_columns = 80;
    bytes = s.render_now();
    terminal.feed(bytes);
    expect_shows(terminal, s, 25);
    EXPECT_NE(bytes.find("KEEP ME"), std::string::npos) << "cells unchanged since before are drawn again";
}

TEST(ScreenRenderer, InvalidatedRecordRedrawsEverything) {
    Screen s;
    s.text(1, 1, "SAME");
    s.render_now();
    s.state.shown_valid = 0;  // what a resize does
    const std::string bytes = s.render_now();
    EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(bytes.find("SAME"), std::string::npos);
}

// The C locale on tmux: plain ASCII, and line drawing switched on and off by SO and SI.
const GlyphSet& ascii_with_line_drawing() {
    // Static because Screen::glyphs keeps a pointer to it.
    static const GlyphSet set = charset_glyphs(CharsetBytes{}, {"``aaffggjjkkllmmnnqqttuuvvwwxx00", "\x0e", "\x0f"});
    return set;
}

TEST(ScreenRenderer, LineDrawingIsSwitchedOnForItsRunsOnly) {
    Screen s;
    s.glyphs = &ascii_with_line_drawing();
    s.text(1, 1, "\xc9\xcd\xcd\xbb X \xba");  // a frame's top, a letter, a side
    const std::string bytes = s.render_now();
    // After the frame's top the terminal is still in the line-drawing set, so the unchanged blank
    // in column 5 is jumped over instead of rewritten. The blank after X is rewritten, since the
    // normal set is then in use. The closing "\x0f" leaves the terminal in its normal set.
    EXPECT_EQ(bytes, "\x1b[0;37;40m\x1b[2J\x1b[H\x0elqqk\x1b[C\x0fX \x0ex\x0f");
    ModelTerminal terminal(25, 80, true);
    terminal.feed(bytes);
    expect_shows(terminal, s, 25);


    // The literal is split because a "B" directly after "\xbb" would be read as another hex digit
    // of the escape.
    s.text(2, 1, "A\xc9\xcd\xbb" "B");
    terminal.feed(s.render_now());
    s.text(2, 1, "C");
    s.text(2, 5, "D");  // the move over the frame is a jump: rewriting it would take it out of the set
    const std::string change = s.render_now();
    terminal.feed(change);
    expect_shows(terminal, s, 25);
    EXPECT_EQ(change.find("\x0e"), std::string::npos) << change;
}

// Random screens one after another, as programs draw them: each time the terminal ends
// up showing exactly the video memory, whatever shortcuts the renderer took, in UTF-8 and
// in a 7-bit locale with line drawing.
TEST(ScreenRenderer, RandomChangesAlwaysLeaveTheTerminalShowingTheScreen) {
    // A fixed seed repeats the same screens on each run, so a failure can be reproduced.
    std::mt19937 random(20261222);
    // The negative entry stands for 25 rows on the eight-bit terminal with line drawing; its sign
    // is removed once that has been noted.
    for (int window_rows : {24, 25, 30, -25}) {
        const bool eight_bit = window_rows < 0;
        window_rows = std::abs(window_rows);
        Screen s(window_rows, window_rows == 30 ? 100 : 80);
        if (eight_bit) s.glyphs = &ascii_with_line_drawing();
        ModelTerminal terminal(window_rows, s.state.window_columns, eight_bit);
        const int rows_drawn = std::min(window_rows, 25);
        // All 300 frames go through one Screen and one model, so a wrong entry in the record can
        // surface in a later frame even if the frame that caused it looked right.
        for (int frame = 0; frame < 300; ++frame) {
            const int kind = static_cast<int>(random() % 10);
            if (kind == 0) {
                for (auto& row : s.video) std::fill(std::begin(row), std::end(row), Cell{});
            } else if (kind == 1) {
                // a stretch of one glyph, as frames and rules are drawn
                const int row = 1 + static_cast<int>(random() % 25);
                const int column = 1 + static_cast<int>(random() % 80);
                const auto code = static_cast<std::uint8_t>(random() % 256);
                for (int c = column; c <= 80; ++c) s.video[row - 1][c - 1].code = code;
            } else {
                const int changes = 1 + static_cast<int>(random() % 12);
                for (int n = 0; n < changes; ++n) {
                    // Row 25 is changed in the 24-row window too, where it must have no effect on
                    // what is drawn.
                    Cell& cell = s.video[random() % 25][random() % 80];
                    // A third of the picks are forced to blanks, which makes runs that can be
                    // erased more likely.
                    cell.code = static_cast<std::uint8_t>(random() % 3 == 0 ? ' ' : random() % 256);
                    if (random() % 20 == 0) cell.attribute = static_cast<std::uint8_t>(random() % 256);
                }
            }
            s.state.cursor_visible = random() % 3 == 0;
            s.cursor = {static_cast<std::uint8_t>(1 + random() % 25), static_cast<std::uint8_t>(1 + random() % 80), 0};
            terminal.feed(s.render_now());
            expect_shows(terminal, s, rows_drawn);
            if (s.state.cursor_visible && s.cursor.row <= rows_drawn) {
                ASSERT_TRUE(terminal.cursor_shown());
                ASSERT_EQ(terminal.row(), s.cursor.row);
                // The position must match exactly: with the cursor wanted in column 80, a terminal
                // left at 81 after drawing that cell would fail here.
                ASSERT_EQ(terminal.column(), s.cursor.column);
            } else {
                ASSERT_FALSE(terminal.cursor_shown());
            }
        }
    }
}

}  // namespace
}  // namespace zenola::pc
