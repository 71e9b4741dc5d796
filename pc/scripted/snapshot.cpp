#include "pc/scripted/snapshot.h"

#include <array>
#include <cstring>

#include "pc/machine/cp437.h"

namespace zenola::pc {
namespace {

// Cells that show as nothing: the blank, code 0 and the non-breaking blank (255).
bool shows_blank(std::uint8_t code) { return code == ' ' || code == 0 || code == 255; }

// Each code's glyph in a fixed slot of four bytes, so a row is copied out without a
// lookup or a length check per cell (a transcript takes a snapshot at every key).
struct GlyphTable {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
    GlyphTable() {
        for (int code = 0; code < 256; ++code) {
            const std::string_view glyph = code == 0 ? std::string_view(" ") : cp437_glyph(static_cast<std::uint8_t>(code));
            std::memcpy(bytes[code].data(), glyph.data(), glyph.size());
            length[code] = static_cast<std::uint8_t>(glyph.size());
        }
    }
};

const GlyphTable& glyphs() {
    static const GlyphTable table;
    return table;
}

// A row as the transcript shows it: its glyphs up to the last that is not blank, and the
// line end.
void append_row(std::string& text, const Cell (&row)[screen_columns]) {
    const GlyphTable& table = glyphs();
    int last = screen_columns;
    // Four cells at a time while they are all plain blanks (whatever their colours), then
    // cell by cell.
    constexpr std::uint64_t codes = 0x00ff00ff00ff00ffull, blanks = 0x0020002000200020ull;
    static_assert(sizeof(Cell) == 2 && screen_columns % 4 == 0);
    while (last >= 4) {
        std::uint64_t four = 0;
        std::memcpy(&four, &row[last - 4], sizeof four);
        if ((four & codes) != blanks) break;
        last -= 4;
    }
    while (last > 0 && shows_blank(row[last - 1].code)) --last;
    const std::size_t start = text.size();
    text.resize(start + static_cast<std::size_t>(last) * 4 + 1);  // a slot's slack; cut back below
    char* out = text.data() + start;
    for (int column = 0; column < last; ++column) {
        const std::uint8_t code = row[column].code;
        std::memcpy(out, table.bytes[code].data(), 4);
        out += table.length[code];
    }
    *out++ = '\n';
    text.resize(static_cast<std::size_t>(out - text.data()));
}

// The screen of the snapshot before and its 25 rows of text: from one key press to the
// next most rows stay as they were, so only the rows that changed are formatted again and
// the text is copied whole.
struct ShownScreen {
    Cell cells[screen_rows][screen_columns];
    std::string rows;                             // the text of all 25 rows
    std::size_t row_start[screen_rows + 1] = {};  // where each row's text begins in `rows`
    bool known = false;

    void follow(const Cell (&video)[screen_rows][screen_columns]) {
        std::string row_text;
        for (int r = 0; r < screen_rows; ++r) {
            if (known && std::memcmp(cells[r], video[r], sizeof cells[r]) == 0) continue;
            std::memcpy(cells[r], video[r], sizeof cells[r]);
            row_text.clear();
            append_row(row_text, video[r]);
            const std::size_t old_length = known ? row_start[r + 1] - row_start[r] : 0;
            rows.replace(row_start[r], old_length, row_text);
            for (int next = r + 1; next <= screen_rows; ++next) {
                row_start[next] = row_start[next] - old_length + row_text.size();
            }
        }
        known = true;
    }
};
ShownScreen shown;

}  // namespace

void format_snapshot(std::string& text, const Machine& machine, std::string_view program, std::uint32_t key_number,
                     std::string_view key_label) {
    text += "--- ";
    text += program.substr(0, 64);
    text += " key ";
    if (key_label == "end") {
        text += "end";
    } else {
        text += std::to_string(key_number);
        text += ' ';
        text += key_label.substr(0, 64);
    }
    text += " cursor ";
    text += std::to_string(machine.cursor.row);
    text += ',';
    text += std::to_string(machine.cursor.column);
    text += '\n';
    shown.follow(machine.video);
    text += shown.rows;
}

}  // namespace zenola::pc
