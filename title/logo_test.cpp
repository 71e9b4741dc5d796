/*
 * Checks the logo's table of letters as plain data, with no screen involved. The tests walk the
 * letters from logo_letters stroke by stroke and block by block, and the last one compares that
 * walk with the flat list from logo_blocks. They share no changing state, so their order does not
 * matter. Boxes and pen lifts are written out here a second time, so a change to them in the table
 * has to be repeated in the tests.
 */
#include "title/logo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

namespace zenola::title {
namespace {

bool inside(const LetterBox& box, const Block& b) {
    return b.row >= box.top && b.row <= box.bottom && b.column >= box.left && b.column <= box.right;
}

// Counts the eight neighbours, diagonal ones included. A block is not adjacent to itself, so a
// stroke that lists one block twice in a row fails the unbroken check.
bool adjacent(const Block& a, const Block& b) {
    return !(a == b) && std::abs(a.row - b.row) <= 1 && std::abs(a.column - b.column) <= 1;
}

int sign(int x) { return (x > 0) - (x < 0); }

// Horizontal: one row, each step one column the same way. Vertical: one column, each
// step one row the same way. Diagonal: each step one row the same way (so one block per
// row) and the column stays or moves one the same way throughout.
bool straight(const Stroke& s) {
    if (s.size() < 2) return s.size() == 1;
    // The first step fixes the row direction, but the column direction has to come from the two
    // ends, because a steep diagonal can begin with a step that keeps its column. The A's left leg
    // starts (20,62), (19,62) and ends at (13,66), which gives row_way -1 and column_way 1.
    const int row_way = sign(s[1].row - s[0].row);
    const int column_way = sign(s.back().column - s.front().column);
    bool horizontal = true, vertical = true, diagonal = true;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const int dr = s[i].row - s[i - 1].row, dc = s[i].column - s[i - 1].column;
        horizontal = horizontal && dr == 0 && dc == column_way && dc != 0;
        vertical = vertical && dc == 0 && dr == row_way && dr != 0;
        diagonal = diagonal && dr == row_way && dr != 0 && (dc == 0 || dc == column_way);
    }
    return horizontal || vertical || (diagonal && column_way != 0);
}

// Being a set, it holds a block once however many strokes draw it, as with (13,33), where the O
// both begins and ends.
std::set<std::pair<int, int>> cells(const Letter& letter) {
    std::set<std::pair<int, int>> set;
    for (const Stroke& s : letter.strokes) {
        for (const Block& b : s) set.insert({b.row, b.column});
    }
    return set;
}

TEST(Logo, SpellsZenolaInTheLetterBoxesOfItsTwoWords) {
    struct Expected {
        char name;
        LetterBox box;
    };
    const Expected expected[] = {
        {'Z', {3, 9, 28, 36}},   {'E', {3, 9, 42, 54}},   {'N', {13, 20, 13, 19}},
        {'O', {13, 20, 28, 37}}, {'L', {13, 20, 46, 53}}, {'A', {13, 20, 62, 71}},
    };
    const auto& letters = logo_letters();
    ASSERT_EQ(letters.size(), std::size(expected));
    for (std::size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(letters[i].name, expected[i].name);
        // LetterBox has no operator==, so the sides are compared one by one, which also shows the
        // side that differs.
        EXPECT_EQ(letters[i].box.top, expected[i].box.top);
        EXPECT_EQ(letters[i].box.bottom, expected[i].box.bottom);
        EXPECT_EQ(letters[i].box.left, expected[i].box.left);
        EXPECT_EQ(letters[i].box.right, expected[i].box.right);
    }
}

TEST(Logo, EveryLetterStaysInItsBoxAndReachesAllFourSides) {
    for (const Letter& letter : logo_letters()) {
        SCOPED_TRACE(letter.name);
        // Collected over the whole letter, as no single stroke has to touch all four sides; a
        // corner block such as the E's (3,54) sets two flags at once.
        bool top = false, bottom = false, left = false, right = false;
        for (const Stroke& s : letter.strokes) {
            for (const Block& b : s) {
                EXPECT_TRUE(inside(letter.box, b)) << b.row << "," << b.column;
                top = top || b.row == letter.box.top;
                bottom = bottom || b.row == letter.box.bottom;
                left = left || b.column == letter.box.left;
                right = right || b.column == letter.box.right;
            }
        }
        EXPECT_TRUE(top && bottom) << "reaches the top and bottom rows of its word";
        EXPECT_TRUE(left && right) << "fills its box, so the word spans its columns";
    }
}

TEST(Logo, StrokesAreStraightOneBlockThickAndUnbroken) {
    for (const Letter& letter : logo_letters()) {
        SCOPED_TRACE(letter.name);
        ASSERT_FALSE(letter.strokes.empty());
        for (std::size_t k = 0; k < letter.strokes.size(); ++k) {
            const Stroke& s = letter.strokes[k];
            SCOPED_TRACE("stroke " + std::to_string(k));
            EXPECT_TRUE(straight(s));
            for (std::size_t i = 1; i < s.size(); ++i) EXPECT_TRUE(adjacent(s[i - 1], s[i])) << "block " << i;
        }
        // No two-by-two square anywhere: the letter as a whole is one block thick.
        const auto set = cells(letter);
        // Each cell is tried as the upper left corner, so a filled square is found from that one
        // cell.
        for (const auto& [r, c] : set) {
            EXPECT_FALSE(set.count({r, c + 1}) && set.count({r + 1, c}) && set.count({r + 1, c + 1}))
                << "square at " << r << "," << c;
        }
    }
}

TEST(Logo, ABlockIsDrawnAgainOnlyWhereTwoStrokesMeet) {
    for (const Letter& letter : logo_letters()) {
        SCOPED_TRACE(letter.name);
        std::set<std::pair<int, int>> drawn;
        for (const Stroke& s : letter.strokes) {
            // Holds this stroke's blocks and joins drawn only when the stroke is finished, which
            // keeps the two checks apart: a repeat within the stroke, and a repeat of an earlier
            // stroke.
            std::set<std::pair<int, int>> own;
            for (std::size_t i = 0; i < s.size(); ++i) {
                const std::pair<int, int> at{s[i].row, s[i].column};
                EXPECT_TRUE(own.insert(at).second) << "a stroke crosses itself at " << at.first << "," << at.second;
                // Only the position in the current stroke counts. The O's last stroke ends on
                // (13,33), already drawn by its opening stroke, and passes because that is its
                // final block.
                const bool at_an_end = i == 0 || i + 1 == s.size();
                EXPECT_TRUE(at_an_end || !drawn.count(at)) << "drawn again mid-stroke at " << at.first << "," << at.second;
            }
            drawn.insert(own.begin(), own.end());
        }
    }
}

// A pen runs one stroke on into the next where they touch; it is lifted only where a
// letter needs a second path: the middle bar of the E, the crossbar of the A.
TEST(Logo, PenIsLiftedOnlyWhereTheLetterNeedsASecondPath) {
    struct Expected {
        char name;
        int lifts;
    };
    const Expected expected[] = {{'Z', 0}, {'E', 1}, {'N', 0}, {'O', 0}, {'L', 0}, {'A', 1}};
    const auto& letters = logo_letters();
    ASSERT_EQ(letters.size(), std::size(expected));
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const Letter& letter = letters[i];
        SCOPED_TRACE(letter.name);
        int lifts = 0;
        for (std::size_t k = 1; k < letter.strokes.size(); ++k) {
            const Block& end = letter.strokes[k - 1].back();
            const Block& start = letter.strokes[k].front();
            // Ending on the same block or next to it counts as touching. The E's foot ends at
            // (9,54) and its middle bar starts at (6,43), three rows and eleven columns away, so
            // that is one lift.
            if (!(end == start || adjacent(end, start))) ++lifts;
        }
        EXPECT_EQ(lifts, expected[i].lifts);
    }
}

TEST(Logo, ClosedLettersAreOneLoopEndingOnTheirFirstBlock) {
    int closed = 0;
    for (const Letter& letter : logo_letters()) {
        if (!letter.closed) continue;
        ++closed;
        SCOPED_TRACE(letter.name);
        EXPECT_EQ(letter.strokes.back().back(), letter.strokes.front().front());
        for (std::size_t k = 1; k < letter.strokes.size(); ++k) {
            const Block& end = letter.strokes[k - 1].back();
            const Block& start = letter.strokes[k].front();
            EXPECT_TRUE(end == start || adjacent(end, start)) << "the loop is broken before stroke " << k;
        }
    }
    // Without this count the test would also pass with no letter marked closed, as the loop would
    // skip them all.
    EXPECT_EQ(closed, 1) << "of Z, E, N, O, L and A only the O is a closed loop";
}

TEST(Logo, BlocksComeLetterByLetterFirstWordFirstAndNeverNearTheScrollingRow) {
    const auto blocks = logo_blocks();
    std::size_t expected_count = 0;
    for (const Letter& letter : logo_letters()) {
        for (const Stroke& s : letter.strokes) expected_count += s.size();
    }
    // The sizes must agree before the loop below reads blocks[at++], which has no bounds check.
    ASSERT_EQ(blocks.size(), expected_count);
    std::size_t at = 0;
    for (const Letter& letter : logo_letters()) {
        SCOPED_TRACE(letter.name);
        for (const Stroke& s : letter.strokes) {
            for (const Block& b : s) EXPECT_EQ(blocks[at++], b);
        }
    }
    bool second_word = false;
    for (const Block& b : blocks) {
        EXPECT_TRUE(b.row < 10 || b.row > 12) << "rows 10 to 12 stay blank";
        EXPECT_LE(b.row, 20);
        // Once set, this stays set, so a later block on row 9 or above means the words are mixed.
        if (b.row >= 13) second_word = true;
        EXPECT_FALSE(second_word && b.row <= 9) << "the first word is drawn before the second";
    }
}

}  // namespace
}  // namespace zenola::title
