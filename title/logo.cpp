#include "title/logo.h"

namespace zenola::title {
namespace {

// The blocks from `from` to `to` in pen order, both ends included; each step moves one
// row, one column or both, so the run is horizontal, vertical or at 45 degrees.
Stroke run(Block from, Block to) {
    auto toward = [](int a, int b) { return (b > a) - (b < a); };
    Stroke stroke{from};
    for (Block at = from; at != to;) {
        at = {at.row + toward(at.row, to.row), at.column + toward(at.column, to.column)};
        stroke.push_back(at);
    }
    return stroke;
}

// The first word stands on rows 3 to 9, the second on rows 13 to 20.
constexpr int first_word_top = 3, first_word_bottom = 9;
constexpr int second_word_top = 13, second_word_bottom = 20;

std::vector<Letter> make_letters() {
    return {
        // Z: one path: the top bar left to right, the diagonal down to the left, the bottom
        // bar left to right. Nine columns over seven rows are more than a diagonal of one
        // block per row can cross, so each bar stops one column short of the far corner and
        // the diagonal runs from the end of the one to the start of the other.
        {'Z', {first_word_top, first_word_bottom, 28, 36},
         {run({3, 28}, {3, 35}), run({4, 34}, {8, 30}), run({9, 29}, {9, 36})},
         false},
        // E: top bar right to left, down the stem, bottom bar out to the right; then the
        // middle bar, a little shorter.
        {'E', {first_word_top, first_word_bottom, 42, 54},
         {run({3, 54}, {3, 42}), run({4, 42}, {9, 42}), run({9, 43}, {9, 54}), run({6, 43}, {6, 51})},
         false},
        // N: up the left stem, the diagonal down (one row without a sideways step, as
        // eight rows hold only seven columns), up the right stem.
        {'N', {second_word_top, second_word_bottom, 13, 19},
         {run({20, 13}, {13, 13}),
          {{14, 14}, {15, 15}, {16, 16}, {17, 16}, {18, 17}, {19, 18}},
          run({20, 19}, {13, 19})},
         false},
        // O: one loop from the middle of the top, anticlockwise, round cut corners, back to
        // where it began.
        {'O', {second_word_top, second_word_bottom, 28, 37},
         {run({13, 33}, {13, 29}), run({14, 28}, {19, 28}), run({20, 29}, {20, 36}),
          run({19, 37}, {14, 37}), run({13, 36}, {13, 33})},
         true},
        // L: down the stem, along the foot.
        {'L', {second_word_top, second_word_bottom, 46, 53},
         {run({13, 46}, {20, 46}), run({20, 47}, {20, 53})},
         false},
        // A: up the left leg to the apex, down the right leg, then the crossbar. The legs
        // are steeper than 45 degrees: ten columns over eight rows.
        {'A', {second_word_top, second_word_bottom, 62, 71},
         {{{20, 62}, {19, 62}, {18, 63}, {17, 63}, {16, 64}, {15, 64}, {14, 65}, {13, 66}},
          {{13, 67}, {14, 68}, {15, 69}, {16, 69}, {17, 70}, {18, 70}, {19, 71}, {20, 71}},
          run({17, 64}, {17, 69})},
         false},
    };
}

}  // namespace

const std::vector<Letter>& logo_letters() {
    static const std::vector<Letter> letters = make_letters();
    return letters;
}

std::vector<Block> logo_blocks() {
    std::vector<Block> blocks;
    for (const Letter& letter : logo_letters()) {
        for (const Stroke& stroke : letter.strokes) blocks.insert(blocks.end(), stroke.begin(), stroke.end());
    }
    return blocks;
}

}  // namespace zenola::title
