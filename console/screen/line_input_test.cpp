/*
 * Checks the line editor and the answer rules together on a scripted machine. Each test queues its
 * keys, Enter last, before it asks the question, since the call returns only at Enter; it then
 * compares the answer, and in most tests the screen too.
 */
#include "console/screen/line_input.h"

#include "console/control/scripted_session.h"
#include "console/screen/screen.h"

namespace zenola {
namespace {

using LineInput = testing::ScriptedSession;

TEST_F(LineInput, PromptThenTypedNumberOnTheSameRow) {
    clear_screen();
    locate(5, 1);
    type("30\r");
    EXPECT_EQ(input_number("MINUTES "), 30);
    EXPECT_EQ(row(5), "MINUTES 30");
    EXPECT_EQ(machine().cursor.row, 6);
    EXPECT_EQ(machine().cursor.column, 1);
}

// From column 75 the six letters "MINUTE" fill the row to column 80, and "S " with the answer goes
// on at column 1 of row 6.
TEST_F(LineInput, APromptIsNeverMovedToAFreshLineButWrapsAtColumn80) {
    clear_screen();
    locate(5, 75);
    type("30\r");
    EXPECT_EQ(input_number("MINUTES "), 30);
    EXPECT_EQ(row(5), std::string(74, ' ') + "MINUTE");
    EXPECT_EQ(row(6), "S 30");
    EXPECT_EQ(machine().cursor.row, 7);
    EXPECT_EQ(machine().cursor.column, 1);
}

TEST_F(LineInput, NumberItems) {
    struct Case {
        const char* line;
        Extended value;
    } cases[] = {{"  12.5 INCHES", 12.5L}, {"12,5", 12}, {"ABC", 0}, {"", 0},
                 {"-7", -7},               {"1E2", 100}, {"12E", 0}, {"&H10", 16}};
    for (const auto& c : cases) {
        clear_screen();
        type(std::string(c.line) + "\r");
        // A comma or a word ends the number, so "12,5" gives 12, but an exponent without digits
        // spoils it all: "12E" gives 0, not 12.
        EXPECT_EQ(input_number(""), c.value) << "[" << c.line << "]";
    }
}

TEST_F(LineInput, TextItems) {
    struct Case {
        const char* line;
        const char* item;
    } cases[] = {{"  NEW YORK  ", "NEW YORK  "}, {"NEW YORK, NY", "NEW YORK"}, {"\"A,B\"", "A,B"},
                 {"", ""},                       {"\"OPEN QUOTE", "OPEN QUOTE"}, {"\t\"\"", ""}};
    for (const auto& c : cases) {
        clear_screen();
        type(std::string(c.line) + "\r");
        EXPECT_EQ(input_text(""), c.item) << "[" << c.line << "]";
    }
}

TEST_F(LineInput, BackspaceAndLeftArrowTakeBackTheLastCharacter) {
    clear_screen();
    // The line goes 123, 12, 124; Left arrow makes it 12 again and the 5 gives 125.
    type("123\b4");
    press(0, 75);  // Left arrow
    type("5\r");
    EXPECT_EQ(input_number("N "), 125);
    EXPECT_EQ(row(1), "N 125");
}

TEST_F(LineInput, EscTakesBackTheWholeLineButNotThePrompt) {
    clear_screen();
    // The first Backspace meets an empty line and must leave the prompt alone. The literal is
    // split because "\x1b5" would read as one hex escape.
    type("\b999\x1b" "5\r");
    EXPECT_EQ(input_number("N "), 5);
    EXPECT_EQ(row(1), "N 5");
}

TEST_F(LineInput, ExtendedKeysAreKeptAsCharacterZeroAndShowBlank) {
    clear_screen();
    type("A");
    press(0, 59);  // F1
    type("B\r");
    // The length is given because the zero in the middle would otherwise end the string after "A".
    EXPECT_EQ(input_text(""), std::string("A\0B", 3));
    EXPECT_EQ(machine().video[0][1].code, 0);
}

TEST_F(LineInput, BackspaceCrossesBackOverARowEndAndAScroll) {
    clear_screen();
    locate(24, 71);
    // "Q " fills columns 71-72; the 8th typed character fills column 80 and the 9th
    // scrolls the region, landing at row 24, column 1.
    type("12345678AB\b\b\bC\r");
    // The three Backspaces take B, A and 8, so C lands in column 80 and the line is "1234567C",
    // whose number stops at the C. A second scroll then leaves the text on row 22.
    EXPECT_EQ(input_number("Q "), 1234567);
    EXPECT_EQ(row(22), std::string(70, ' ') + "Q 1234567C");
    EXPECT_EQ(row(23), "") << "the erased characters left blanks";
    EXPECT_EQ(machine().cursor.row, 24);
    EXPECT_EQ(machine().cursor.column, 1);
}

TEST_F(LineInput, EnterOnRow24ScrollsTheAnswerUp) {
    clear_screen();
    locate(24, 1);
    type("7\r");
    EXPECT_EQ(input_number("Q "), 7);
    EXPECT_EQ(row(23), "Q 7");
    EXPECT_EQ(row(24), "");
    EXPECT_EQ(machine().cursor.row, 24);
    EXPECT_EQ(machine().cursor.column, 1);
}

}  // namespace
}  // namespace zenola
