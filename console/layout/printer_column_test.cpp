/*
 * Checks the printer line by its bytes and its column together, since a wrong column would show
 * only in the bytes of a later call. The table cases start from a fresh line that at() brings to a
 * given column, run one operation and compare both results. The last test calls the fit and zone
 * arithmetic directly, with the width of 80 that PrinterColumn uses.
 */
#include "console/layout/printer_column.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/layout/line_rule.h"

namespace zenola {
namespace {

// The printer line at `column`, reached by printing that many X's.
PrinterColumn at(int column) {
    PrinterColumn line;
    // The bytes are dropped and the column stays. A count below 80 lands on that column; 80 would
    // wrap and give 0.
    line.text(std::string(static_cast<std::size_t>(column), 'X'));
    return line;
}

TEST(PrinterColumn, TextFitsOnTheLineOrStartsANewOne) {
    struct Case {
        const char* why;
        int column;
        std::string text;
        std::string bytes;
        int column_after;
    };
    const std::string eighty(80, 'A');
    const std::string ninety(90, 'B');
    // The 90 B's from column 70 are too long for one line, so no line end comes first: 10 fill
    // this line, the other 80 fill the next, and the column ends at 0.
    const std::vector<Case> cases = {
        {"10 characters at column 75 end the line first", 75, "0123456789", "\r\n0123456789", 10},
        {"5 characters at column 75 stay; the 80th ends the line", 75, "abcde", "abcde\r\n", 0},
        {"4 characters at column 75 stay on the line", 75, "abcd", "abcd", 79},
        {"a whole line at column 0: sent, then the automatic line end", 0, eighty, eighty + "\r\n", 0},
        {"an 80-character text at column 1 goes to a line of its own", 1, eighty, "\r\n" + eighty + "\r\n", 0},
        {"a text longer than a line is not moved, only broken after each 80th", 70, ninety,
         std::string(10, 'B') + "\r\n" + std::string(80, 'B') + "\r\n", 0},
        {"95 characters at column 0 leave 15 on the second line", 0, std::string(95, 'C'),
         std::string(80, 'C') + "\r\n" + std::string(15, 'C'), 15},
        {"an empty text sends nothing, even at column 79", 79, "", "", 79},
        {"control characters are sent unchanged and counted", 0, "\x1b" "E\r", "\x1b" "E\r", 3},
    };
    for (const auto& c : cases) {
        PrinterColumn line = at(c.column);
        ASSERT_EQ(line.column(), c.column % 80) << c.why;
        EXPECT_EQ(line.text(c.text), c.bytes) << c.why;
        EXPECT_EQ(line.column(), c.column_after) << c.why;
    }
}

TEST(PrinterColumn, AFullLineThenANewlineLeavesAnEmptyLine) {
    PrinterColumn line;
    // The 80th dash has already ended the line, and line_end() sends CR LF whatever the column, so
    // two line ends follow.
    const std::string bytes = line.text(std::string(80, '-')) + line.line_end();
    EXPECT_EQ(bytes, std::string(80, '-') + "\r\n\r\n");
    EXPECT_EQ(line.column(), 0);
}

TEST(PrinterColumn, ZonesAdvanceToFourteenColumnStopsAndEndTheLineFrom56) {
    struct Case {
        int column;
        std::string bytes;
        int column_after;
    };
    // From 50 the next stop is 56, so 6 spaces; from 56 on zone_spaces gives 0 and zone() ends the
    // line.
    const std::vector<Case> cases = {
        {0, std::string(14, ' '), 14},  {1, std::string(13, ' '), 14},  {13, " ", 14},
        {14, std::string(14, ' '), 28}, {41, " ", 42},                  {42, std::string(14, ' '), 56},
        {50, std::string(6, ' '), 56},  {55, " ", 56},                  {56, "\r\n", 0},
        {60, "\r\n", 0},                {79, "\r\n", 0},
    };
    for (const auto& c : cases) {
        PrinterColumn line = at(c.column);
        EXPECT_EQ(line.zone(), c.bytes) << "zone at column " << c.column;
        EXPECT_EQ(line.column(), c.column_after) << "zone at column " << c.column;
    }
}

TEST(LineRule, SharedFitAndZoneArithmetic) {
    EXPECT_TRUE(starts_new_line(75, 10, 80));
    // 75 + 5 is exactly 80, which still fits; 10 characters would reach 85.
    EXPECT_FALSE(starts_new_line(75, 5, 80));
    EXPECT_FALSE(starts_new_line(75, 81, 80)) << "too long for any line: never moved";
    EXPECT_FALSE(starts_new_line(79, 0, 80));
    EXPECT_EQ(zone_spaces(0, 80), 14);
    EXPECT_EQ(zone_spaces(55, 80), 1);
    EXPECT_EQ(zone_spaces(56, 80), 0);
}

}  // namespace
}  // namespace zenola
