// The title screen's logo: the product name ZENOLA in block letters, Z and E above N, O,
// L and A. Each letter is drawn the way a pen writes it: stroke after stroke, each stroke
// block by block from the end where the pen starts it.
#pragma once

#include <string_view>
#include <vector>

namespace zenola::title {

// A screen position, 1-based.
struct Block {
    int row;
    int column;
    bool operator==(const Block&) const = default;
};

// The cells a letter may use: its columns and the rows of its word.
struct LetterBox {
    int top;
    int bottom;
    int left;
    int right;
};

// One straight stroke: horizontal, vertical, or a diagonal of one block per row.
using Stroke = std::vector<Block>;

struct Letter {
    char name;
    LetterBox box;
    std::vector<Stroke> strokes;  // in pen order
    bool closed;                  // drawn as one loop that ends on its first block again
};

// The six letters in drawing order: left to right, the first word before the second.
const std::vector<Letter>& logo_letters();

// Every block of the logo in drawing order, a block drawn twice listed twice.
std::vector<Block> logo_blocks();

}  // namespace zenola::title
