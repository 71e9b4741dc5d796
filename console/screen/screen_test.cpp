/*
 * Checks cursor moves, held scrolls, range errors and the break flag on a scripted machine. Calls
 * that end the program run in a forked child, whose writes to the shared machine the parent reads
 * afterwards; that is how the tests see the error report, the cleared flag and the emptied key
 * queue.
 */
#include "console/screen/screen.h"

#include "console/control/fatal_error.h"
#include "console/control/keyboard.h"
#include "console/control/program.h"
#include "console/control/scripted_session.h"

namespace zenola {
namespace {

class Screen : public testing::ScriptedSession {
  protected:
    void SetUp() override {
        ScriptedSession::SetUp();
        GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into the machine shared with us
    }
    // Rows and columns count from 1 here, while machine().video is indexed from 0.
    void expect_cursor(int r, int c) {
        EXPECT_EQ(machine().cursor.row, r);
        EXPECT_EQ(machine().cursor.column, c);
    }
};

TEST_F(Screen, LocateMovesTheCursorAndKeepsAnOmittedCoordinate) {
    clear_screen();
    locate(3);
    expect_cursor(3, 1);
    locate(std::nullopt, 40);
    expect_cursor(3, 40);
    locate(25, 80);
    expect_cursor(25, 80);
    // The text is one character long, so it still fits in column 80 and stays on this row.
    print_text("Z");
    EXPECT_EQ(row(25), std::string(79, ' ') + "Z") << "the last cell of row 25 can be written";
}

TEST_F(Screen, LocateWithAColumnCancelsAHeldScroll) {
    clear_screen();
    // A marker put straight into video memory: a scroll would move it away, while a plain
    // overwrite replaces it with the A.
    machine().video[0][0].code = 'T';
    locate(24, 1);
    // Eighty characters fill row 24 exactly, and the scroll is held until something more is
    // printed. The locate that follows must drop it.
    print_text(std::string(80, 'Z'));
    locate(1, 1);
    print_text("A");
    EXPECT_EQ(row(1), "A") << "no scroll: row 1 was overwritten, not moved";
    EXPECT_EQ(row(24), std::string(80, 'Z'));

    locate(24, 1);
    print_text(std::string(80, 'Z'));
    locate(std::nullopt, 1);  // the column alone cancels it too
    print_text("B");
    EXPECT_EQ(row(1), "A");
    // The B replaces the first Z and the other 79 stay, so the row was neither scrolled nor
    // blanked.
    EXPECT_EQ(row(24), "B" + std::string(79, 'Z'));
}

TEST_F(Screen, LocateOutsideTheScreenIsError5) {
    struct Case {
        Integer16 row, column;
        const char* report;  // a row is checked first, at place 110; a column at 120
    } cases[] = {{26, 1, "Error 5  at pgm-ctr: 110"}, {0, 5, "Error 5  at pgm-ctr: 110"},
                 {1, 81, "Error 5  at pgm-ctr: 120"}, {1, 0, "Error 5  at pgm-ctr: 120"},
                 {-1, 1, "Error 5  at pgm-ctr: 110"}, {256, 1, "Error 5  at pgm-ctr: 110"}};
    // Each case has just one coordinate out of range, so the place in the report shows which check
    // caught it.
    for (const auto& c : cases) {
        clear_screen();
        print_text("BEFORE");
        EXPECT_EXIT(locate(c.row, c.column), ::testing::ExitedWithCode(fatal_error_status), "") << c.row << "," << c.column;
        EXPECT_EQ(row(1), "BEFORE");
        EXPECT_EQ(row(2), c.report) << c.row << "," << c.column;
    }
}

TEST_F(Screen, PollKeyGivesOrdinaryAndExtendedKeysOnce) {
    type("7");
    press(0, 72);  // Up
    EXPECT_EQ(poll_key(), "7");
    // The extended key comes back as two characters, zero and then the scan code: 72 is hex 48.
    // The explicit length keeps the leading zero from ending the string.
    EXPECT_EQ(poll_key(), std::string("\0\x48", 2));
    EXPECT_EQ(machine().keys.count, 0u);
}

TEST_F(Screen, BreakFlagEndsThePrintWithoutPrinting) {
    // The empty text is tried too, because the flag must be examined before print_text returns
    // early for it.
    for (const std::string text : {"HELLO", ""}) {
        clear_screen();
        machine().break_flag = 1;
        type("K");
        // A break ends the program with status 0, unlike the errors above, which use
        // fatal_error_status.
        EXPECT_EXIT(print_text(text), ::testing::ExitedWithCode(0), "") << "[" << text << "]";
        EXPECT_EQ(row(1), "");
        EXPECT_EQ(machine().break_flag, 0) << "the flag is cleared";
        EXPECT_EQ(machine().keys.count, 0u) << "waiting keys are discarded";
        machine().break_flag = 0;
        pc::discard_keys(machine());
    }
}

TEST_F(Screen, BreakFlagWithAKeyWaitingEndsThePollWithoutTheKey) {
    clear_screen();
    machine().break_flag = 1;
    type("7X");
    // The break must win although a key could be returned at once, and it discards both the 7 and
    // the X.
    EXPECT_EXIT(poll_key(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(machine().break_flag, 0);
    EXPECT_EQ(machine().keys.count, 0u);
}

TEST_F(Screen, BreakFlagIsLeftAloneByOperationsThatDoNotExamineIt) {
    clear_screen();
    machine().break_flag = 1;
    locate(5, 5);
    print_newline();
    print_zone();
    print_spaces(3);
    EXPECT_EQ(machine().break_flag, 1);
    // From row 5 the new line goes to row 6, column 1; the zone moves on to column 15 and three
    // blanks end at 18.
    expect_cursor(6, 18);
    // Cleared by hand, since none of the calls above did it.
    machine().break_flag = 0;
}

TEST_F(Screen, ClearVariablesActsOnTheBreakFlagBeforeResettingAnything) {
    clear_screen();
    machine().break_flag = 1;
    // Both calls run in the child, so the parent process registers nothing.
    EXPECT_EXIT(
        {
            register_variables([] { print_text("RESET"); });
            clear_variables();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(row(1), "") << "nothing was reset";
    EXPECT_EQ(machine().break_flag, 0);
}

}  // namespace
}  // namespace zenola
