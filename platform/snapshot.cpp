#include "platform/snapshot.h"

#include "platform/cp437.h"

namespace zenola::platform {
namespace {

// Cells that show as nothing: the blank, code 0 and the non-breaking blank (255).
bool shows_blank(std::uint8_t code) { return code == ' ' || code == 0 || code == 255; }

}  // namespace

std::string format_snapshot(const Machine& machine, std::string_view program, std::uint32_t key_number,
                            std::string_view key_label) {
    std::string text = "--- ";
    text += program;
    text += " key ";
    if (key_label == "end") {
        text += "end";
    } else {
        text += std::to_string(key_number);
        text += ' ';
        text += key_label;
    }
    text += " cursor " + std::to_string(machine.cursor.row) + "," + std::to_string(machine.cursor.column) + "\n";
    for (const auto& row : machine.video) {
        int last = screen_columns;
        while (last > 0 && shows_blank(row[last - 1].code)) --last;
        for (int column = 0; column < last; ++column) {
            text += row[column].code == 0 ? std::string_view(" ") : cp437_glyph(row[column].code);
        }
        text += '\n';
    }
    return text;
}

}  // namespace zenola::platform
