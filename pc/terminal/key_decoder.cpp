#include "pc/terminal/key_decoder.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "pc/machine/cp437.h"
#include "unicode/utf8.h"

namespace zenola::pc {
namespace {

// PC scan codes of the keys a terminal sends as sequences.
namespace scan {
constexpr std::uint8_t esc = 1, backspace = 14, tab = 15, enter = 28, ctrl_space = 3;
constexpr std::uint8_t f1 = 59, home = 71, up = 72, page_up = 73, left = 75, right = 77;
constexpr std::uint8_t end = 79, down = 80, page_down = 81, insert = 82, del = 83;
constexpr std::uint8_t ctrl_left = 115, ctrl_right = 116, ctrl_end = 117, ctrl_page_down = 118;
constexpr std::uint8_t ctrl_home = 119, ctrl_page_up = 132;
constexpr std::uint8_t shift_f1 = 84, ctrl_f1 = 94, alt_f1 = 104;
}  // namespace scan

constexpr KeyEvent extended(std::uint8_t code) { return {0, code}; }
constexpr KeyEvent function_key(int n) { return extended(static_cast<std::uint8_t>(scan::f1 + n - 1)); }

// The same key held with Ctrl, where the PC gives it a code of its own.
std::optional<KeyEvent> with_ctrl(KeyEvent key) {
    if (key.character != 0) return std::nullopt;
    switch (key.scan) {
        case scan::left: return extended(scan::ctrl_left);
        case scan::right: return extended(scan::ctrl_right);
        case scan::home: return extended(scan::ctrl_home);
        case scan::end: return extended(scan::ctrl_end);
        case scan::page_up: return extended(scan::ctrl_page_up);
        case scan::page_down: return extended(scan::ctrl_page_down);
        default: return std::nullopt;
    }
}

// Modifier parameter of xterm's "1;5A" forms: 1 none, 2 Shift, 3 Alt, 5 Ctrl (others
// unknown). The PC gives F1-F10 held with Shift, Ctrl or Alt codes of their own; Shift
// changes nothing on the cursor and editing keys.
std::optional<KeyEvent> modified(std::optional<KeyEvent> key, int modifier) {
    if (!key || modifier < 1) return std::nullopt;
    if (modifier == 1) return key;
    const bool function = key->character == 0 && key->scan >= scan::f1 && key->scan < scan::f1 + 10;
    if (function) {
        const int offset = modifier == 2 ? scan::shift_f1 : modifier == 5 ? scan::ctrl_f1 : modifier == 3 ? scan::alt_f1 : 0;
        if (offset == 0) return std::nullopt;
        return extended(static_cast<std::uint8_t>(offset + key->scan - scan::f1));
    }
    if (modifier == 2) return key;
    if (modifier == 5) return with_ctrl(*key);
    return std::nullopt;
}

// Keys named by a letter after CSI or SS3.
std::optional<KeyEvent> lettered_key(std::uint8_t final_byte) {
    switch (final_byte) {
        case 'A': return extended(scan::up);
        case 'B': return extended(scan::down);
        case 'C': return extended(scan::right);
        case 'D': return extended(scan::left);
        case 'H': return extended(scan::home);
        case 'F': return extended(scan::end);
        case 'P': return function_key(1);
        case 'Q': return function_key(2);
        case 'R': return function_key(3);
        case 'S': return function_key(4);
        default: return std::nullopt;
    }
}

// Keys named by a number before "~" (VT220, xterm, rxvt, the Linux console).
std::optional<KeyEvent> numbered_key(int number) {
    switch (number) {
        case 1: case 7: return extended(scan::home);
        case 2: return extended(scan::insert);
        case 3: return extended(scan::del);
        case 4: case 8: return extended(scan::end);
        case 5: return extended(scan::page_up);
        case 6: return extended(scan::page_down);
        case 11: case 12: case 13: case 14: case 15: return function_key(number - 10);
        case 17: case 18: case 19: case 20: case 21: return function_key(number - 11);
        default: return std::nullopt;
    }
}

// The parameters of a CSI sequence: numbers separated by ';', at most two of them read.
struct Parameters {
    int first = -1;   // -1: none given
    int second = -1;
    bool plain = true;  // only digits and ';'
};

Parameters read_parameters(std::span<const std::uint8_t> bytes) {
    Parameters p;
    int* field = &p.first;
    int fields = 1;
    for (std::uint8_t b : bytes) {
        if (b >= '0' && b <= '9') {
            if (*field < 0) *field = 0;
            if (*field < 10000) *field = *field * 10 + (b - '0');
        } else if (b == ';' && fields == 1) {
            field = &p.second;
            ++fields;
        } else {
            p.plain = false;
        }
    }
    return p;
}

std::optional<KeyEvent> csi_key(std::span<const std::uint8_t> parameters, std::uint8_t final_byte) {
    const Parameters p = read_parameters(parameters);
    if (!p.plain) return std::nullopt;
    const int modifier = p.second < 0 ? 1 : p.second;
    switch (final_byte) {
        case '~': return modified(numbered_key(p.first), modifier);
        case '$': return p.second < 0 ? numbered_key(p.first) : std::nullopt;              // rxvt: Shift
        case '^': return p.second < 0 ? modified(numbered_key(p.first), 5) : std::nullopt;  // rxvt: Ctrl
        case 'Z': return p.first < 0 ? std::optional<KeyEvent>(KeyEvent{0, scan::tab}) : std::nullopt;  // Shift+Tab
        default: break;
    }
    if (p.first > 1) return std::nullopt;  // letters take no number but "1" before a modifier
    if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt: Shift+arrow
        return p.first < 0 ? lettered_key(static_cast<std::uint8_t>(final_byte - 'a' + 'A')) : std::nullopt;
    }
    return modified(lettered_key(final_byte), modifier);
}

std::optional<KeyEvent> ss3_key(std::uint8_t final_byte) {
    if (final_byte == 'M') return KeyEvent{13, scan::enter};  // keypad Enter
    if (final_byte >= 'a' && final_byte <= 'd') {               // rxvt: Ctrl+arrow
        return modified(lettered_key(static_cast<std::uint8_t>(final_byte - 'a' + 'A')), 5);
    }
    return lettered_key(final_byte);
}

// One step of decoding at the start of `bytes`: what it gives, and how many bytes it used.
// `used` 0 means the bytes end inside a sequence that may still be completed.
struct Step {
    std::optional<DecodedKey> key;
    std::size_t used = 0;
};

DecodedKey plain(std::uint8_t character, std::uint8_t scan_code = 0) { return {{character, scan_code}, false}; }

Step control_or_ascii(std::uint8_t b) {
    switch (b) {
        case 3: return {DecodedKey{{}, true}, 1};
        case 13: case 10: return {plain(13, scan::enter), 1};
        case 8: case 127: return {plain(8, scan::backspace), 1};
        case 9: return {plain(9, scan::tab), 1};
        case 0: return {plain(0, scan::ctrl_space), 1};
        default: return {plain(b), 1};
    }
}

bool csi_parameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool csi_intermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool csi_final(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }

Step escape_sequence(std::span<const std::uint8_t> bytes, bool settled) {
    const Step esc_key{plain(27, scan::esc), 1};
    if (bytes.size() < 2) return settled ? esc_key : Step{};
    const std::uint8_t introducer = bytes[1];
    if (introducer == '[') {
        // The Linux console's F1-F5: ESC [ [ A to E.
        if (bytes.size() >= 3 && bytes[2] == '[') {
            if (bytes.size() < 4) return settled ? Step{std::nullopt, 3} : Step{};
            const std::uint8_t letter = bytes[3];
            if (letter >= 'A' && letter <= 'E') return {DecodedKey{function_key(letter - 'A' + 1), false}, 4};
            return {std::nullopt, csi_final(letter) ? 4u : 3u};  // not a key: dropped whole
        }
        // Parameter bytes, then intermediate bytes, then the final byte. rxvt ends its
        // Shift forms with '$', which the grammar counts as intermediate: taken as final.
        std::size_t i = 2;
        while (i < bytes.size() && csi_parameter(bytes[i])) ++i;
        const std::size_t parameters_end = i;
        while (i < bytes.size() && csi_intermediate(bytes[i]) && bytes[i] != '$') ++i;
        if (i == bytes.size()) return settled ? Step{std::nullopt, i} : Step{};
        const std::uint8_t last = bytes[i];
        if (!csi_final(last) && last != '$') return {std::nullopt, i};  // broken off: dropped
        if (i != parameters_end) return {std::nullopt, i + 1};           // no key has intermediates
        const auto key = csi_key(bytes.subspan(2, parameters_end - 2), last);
        return {key ? std::optional<DecodedKey>(DecodedKey{*key, false}) : std::nullopt, i + 1};
    }
    if (introducer == 'O') {
        std::size_t i = 2;
        while (i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9') ++i;  // old modifier forms
        if (i == bytes.size()) return settled ? Step{std::nullopt, i} : Step{};
        const std::uint8_t last = bytes[i];
        if (!csi_final(last)) return {std::nullopt, i};
        int modifier = 1;  // older xterms put the modifier here: ESC O 2 P is Shift+F1
        if (i > 2) modifier = i - 2 <= 2 ? std::stoi(std::string(bytes.begin() + 2, bytes.begin() + static_cast<long>(i))) : -1;
        const auto key = modified(ss3_key(last), modifier);
        return {key ? std::optional<DecodedKey>(DecodedKey{*key, false}) : std::nullopt, i + 1};
    }
    // Esc followed by anything else: the Esc key, and the next byte is a key of its own.
    return esc_key;
}

Step utf8_character(std::span<const std::uint8_t> bytes, bool settled) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const unicode::Utf8Character next = unicode::decode_utf8(text);
    switch (next.kind) {
        case unicode::Utf8Character::Kind::incomplete:
            if (!settled) return {};            // the rest of it may still come
            return {std::nullopt, next.length};  // cut short for good: dropped
        case unicode::Utf8Character::Kind::invalid:
            // A stray byte, or a form UTF-8 refuses: dropped, the byte after it decoded afresh.
            return {std::nullopt, next.length};
        case unicode::Utf8Character::Kind::character:
            break;
    }
    if (const auto code = cp437_code_of(text.substr(0, next.length))) return {plain(*code), next.length};
    return {std::nullopt, next.length};  // no PC glyph: dropped
}

Step decode_one(std::span<const std::uint8_t> bytes, bool settled, const KeyCharset& charset) {
    const std::uint8_t b = bytes[0];
    if (b == 27) return escape_sequence(bytes, settled);
    if (b < 0x80) return control_or_ascii(b);
    if (charset.utf8) return utf8_character(bytes, settled);
    const std::uint8_t code = charset.high_bytes[b - 0x80];
    return {code != 0 ? std::optional<DecodedKey>(plain(code)) : std::nullopt, 1};
}

}  // namespace

KeyCharset key_charset(const Charset& charset) {
    KeyCharset keys;
    keys.utf8 = charset.utf8;
    if (charset.utf8) return keys;
    for (int byte = 0x80; byte < 256; ++byte) {
        if (const auto code = cp437_code_of(charset.bytes[byte])) keys.high_bytes[byte - 0x80] = *code;
    }
    return keys;
}

Decoding decode_keys(std::span<const std::uint8_t> bytes, bool settled, std::size_t room, const KeyCharset& charset) {
    Decoding result;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const Step step = decode_one(bytes.subspan(at), settled, charset);
        if (step.used == 0) break;  // waiting for the rest of a sequence
        if (step.key && !step.key->is_break) {
            if (room == 0) break;
            --room;
        }
        if (step.key) result.keys.push_back(*step.key);
        at += step.used;
    }
    result.consumed = at;
    return result;
}

std::size_t remove_breaks(std::uint8_t* bytes, std::size_t length, bool& found) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] == 3) {
            found = true;
        } else {
            bytes[kept++] = bytes[i];
        }
    }
    return kept;
}

}  // namespace zenola::pc
