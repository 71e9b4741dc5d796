#include "platform/snapshot.h"

#include <array>
#include <cstring>

#include "platform/cp437.h"

namespace zenola::platform {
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

// The rows of the snapshot before and their text: from one key press to the next most
// rows stay as they were, and those are copied instead of formatted again.
struct ShownRow {
    Cell cells[screen_columns];
    std::string text;
    bool known = false;
};
ShownRow last_rows[screen_rows];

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
    for (int r = 0; r < screen_rows; ++r) {
        const auto& row = machine.video[r];
        ShownRow& last = last_rows[r];
        if (!last.known || std::memcmp(last.cells, row, sizeof row) != 0) {
            std::memcpy(last.cells, row, sizeof row);
            last.text.clear();
            append_row(last.text, row);
            last.known = true;
        }
        text += last.text;
    }
}

}  // namespace zenola::platform
