#include "console/layout/output_rule.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace zenola::output {
namespace {

using pc::Machine;

class OutputRule : public ::testing::Test {
  protected:
    void SetUp() override { clear(m); }

    std::string row(int r) const {
        std::string text;
        for (const auto& cell : m.video[r - 1]) text += static_cast<char>(cell.code);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    void at(int r, int c) { m.cursor = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(c), 0}; }
    // print_text: the fit rule, then the text.
    void print(const std::string& text) {
        fit(m, text.size());
        write_text(m, text);
    }
    void expect_cursor(int r, int c) {
        EXPECT_EQ(m.cursor.row, r);
        EXPECT_EQ(m.cursor.column, c);
    }

    Machine m;
};

TEST_F(OutputRule, TextAfterClearStartsAtTheTopLeft) {
    print("ABC");
    EXPECT_EQ(row(1), "ABC");
    expect_cursor(1, 4);
}

TEST_F(OutputRule, TextThatDoesNotFitStartsOnTheNextRow) {
    at(5, 79);
    print("ABC");
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6), "ABC");
    expect_cursor(6, 4);
}

TEST_F(OutputRule, TextLongerThanARowWrapsWithoutALineEndFirst) {
    at(5, 1);
    print(std::string(80, 'A') + std::string(10, 'B'));
    EXPECT_EQ(row(5), std::string(80, 'A'));
    EXPECT_EQ(row(6), std::string(10, 'B'));
    expect_cursor(6, 11);
}

TEST_F(OutputRule, AFullRowThenALineEndLeavesOneEmptyRow) {
    at(10, 1);
    print(std::string(80, 'X'));
    line_end(m);
    EXPECT_EQ(row(11), "");
    expect_cursor(12, 1);
}

TEST_F(OutputRule, AnItemEndingInTheLastCellOfRow24HoldsItsScroll) {
    // A text, a run of blanks and a tab each end in the last cell of row 24.
    struct Case {
        const char* item;
        int from_column;
        std::function<void(Machine&)> write;
    } cases[] = {
        {"text", 71, [](Machine& m) { write_text(m, "ABCDEFGHIJ"); }},
        {"print_spaces", 71, [](Machine& m) { spaces(m, 10); }},
        {"tab", 75, [](Machine& m) { write_text(m, "\t"); }},
    };
    for (const auto& c : cases) {
        clear(m);
        m.video[0][0].code = 'T';  // a mark on row 1 shows whether the region scrolled
        at(24, c.from_column);
        c.write(m);
        EXPECT_EQ(row(1), "T") << c.item;
        EXPECT_TRUE(m.cursor.pending_wrap) << c.item;
        expect_cursor(24, 80);
    }
}

TEST_F(OutputRule, AFullBottomRowHoldsItsScrollUntilTheNextWrite) {
    m.video[0][0].code = 'T';  // a mark on row 1 shows whether the region scrolled
    at(24, 1);
    print(std::string(80, 'Z'));
    EXPECT_EQ(row(1), "T");
    EXPECT_EQ(row(24), std::string(80, 'Z'));
    EXPECT_TRUE(m.cursor.pending_wrap);

    line_end(m);  // resolves the held scroll, then ends the line: two scrolls
    EXPECT_EQ(row(22), std::string(80, 'Z'));
    EXPECT_EQ(row(23), "");
    EXPECT_EQ(row(24), "");
    expect_cursor(24, 1);
}

TEST_F(OutputRule, WritingAfterAHeldScrollScrollsFirst) {
    at(24, 1);
    print(std::string(80, 'Z'));
    print("NEXT");  // the held scroll counts as a fresh line: no extra line end
    EXPECT_EQ(row(23), std::string(80, 'Z'));
    EXPECT_EQ(row(24), "NEXT");
    expect_cursor(24, 5);
}

TEST_F(OutputRule, ALineEndOnRow25ScrollsTheRegionAndLeavesRow25) {
    at(25, 1);
    print("BOTTOM");
    m.video[1][0].code = 'S';  // row 2 moves to row 1
    line_end(m);
    EXPECT_EQ(row(25), "BOTTOM");
    EXPECT_EQ(row(1), "S");
    expect_cursor(24, 1);
}

TEST_F(OutputRule, ATabAfterAHeldScrollStopsAtColumn9OfTheNewRow) {
    at(24, 1);
    print(std::string(80, 'Z'));
    write_text(m, "\tX");
    EXPECT_EQ(row(23), std::string(80, 'Z'));
    EXPECT_EQ(row(24), "        X");
    expect_cursor(24, 10);
}

TEST_F(OutputRule, PrintZones) {
    struct Case {
        int from, to_row, to_column;
    } cases[] = {{1, 1, 15}, {15, 1, 29}, {56, 1, 57}, {57, 2, 1}, {70, 2, 1}};
    for (const auto& c : cases) {
        at(1, c.from);
        zone(m);
        EXPECT_EQ(m.cursor.row, c.to_row) << "from column " << c.from;
        EXPECT_EQ(m.cursor.column, c.to_column) << "from column " << c.from;
    }
}

TEST_F(OutputRule, SpacesCountModulo256ThenModulo80) {
    struct Case {
        int count, blanks;
    } cases[] = {{80, 0}, {85, 5}, {0, 0}, {-10, 6}, {79, 79}};
    for (const auto& c : cases) {
        at(3, 1);
        spaces(m, c.count);
        EXPECT_EQ(m.cursor.column, 1 + c.blanks) << c.count;
    }
}

TEST_F(OutputRule, ControlCodesActInsteadOfShowing) {
    at(5, 5);
    print("A\tB");  // tab to column 9
    EXPECT_EQ(row(5), "    A   B");
    at(5, 3);
    write_text(m, "\x1e\x1e");  // up twice
    expect_cursor(3, 3);
    at(1, 1);
    write_text(m, "\x1d");  // left at the top-left corner does nothing
    expect_cursor(1, 1);
    at(4, 1);
    write_text(m, "\x1d");  // left from column 1 goes to the end of the row above
    expect_cursor(3, 80);
    at(3, 80);
    write_text(m, "\x1c");  // right from column 80 goes to the start of the next row
    expect_cursor(4, 1);
    at(24, 80);
    write_text(m, "\x1c");  // ... but never below row 24, and nothing scrolls
    expect_cursor(24, 80);
    at(23, 7);
    write_text(m, "\x1f\x1f");  // down stops at row 24: row 25 is reached only by locate
    expect_cursor(24, 7);
    at(3, 80);
    EXPECT_EQ(write_text(m, "\a\a"), 2) << "one beep for each bell";
    expect_cursor(3, 80);
    write_text(m, "X\x0c");
    EXPECT_EQ(row(3), "");
    expect_cursor(1, 1);
    write_glyphs(m, "\x08\x1b");  // glyph writes show control codes as characters
    EXPECT_EQ(m.video[0][0].code, 8);
    EXPECT_EQ(m.video[0][1].code, 27);
}

}  // namespace
}  // namespace zenola::output
