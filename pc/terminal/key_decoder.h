// Turns the bytes a terminal sends for key presses into the PC's key events: a character
// code, or code 0 and a scan code for the extended keys. Pure: bytes and whether they
// have waited out the escape timeout go in, events and the number of bytes used come out,
// so it tests as a table and the caller keeps the clock and the file descriptor.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pc/machine/machine.h"
#include "pc/terminal/charset.h"

namespace zenola::pc {

// How long a lone Esc waits for the rest of an escape sequence before it counts as the
// Esc key. Terminals send a sequence in one write, so its bytes arrive together.
inline constexpr std::int64_t escape_timeout_ns = 50'000'000;

struct DecodedKey {
    KeyEvent key{};
    bool is_break = false;  // Ctrl+C, which stands for Ctrl+Break and never reaches the queue
    bool operator==(const DecodedKey& other) const {
        return key.character == other.key.character && key.scan == other.key.scan && is_break == other.is_break;
    }
};

struct Decoding {
    std::vector<DecodedKey> keys;
    std::size_t consumed = 0;  // bytes used up; the rest wait for more bytes or queue room
};

// How the bytes from 0x80 up are read: as UTF-8, or, in a locale with another character
// set, one byte per character, each the PC code of the glyph it shows (0: none, dropped).
struct KeyCharset {
    bool utf8 = true;
    std::array<std::uint8_t, 128> high_bytes{};
};
KeyCharset key_charset(const Charset& charset);

// Decodes `bytes` from the start. An escape sequence or UTF-8 character cut off at the
// end is left unconsumed unless `settled` (the bytes have waited out escape_timeout_ns):
// then a lone Esc is the Esc key and any other unfinished sequence is dropped. At most
// `room` key events are produced (a break does not count); decoding stops before the
// key that would not fit, so nothing typed is lost while the program catches up.
Decoding decode_keys(std::span<const std::uint8_t> bytes, bool settled, std::size_t room,
                     const KeyCharset& charset = {});

// Takes every Ctrl+C out of bytes still waiting to be decoded and returns the new length;
// `found` tells whether there was one. The PC's keyboard handler sees Ctrl+Break however
// full its buffer is, and the byte 3 is never part of an escape sequence or of a UTF-8
// character, so it can be taken from anywhere.
std::size_t remove_breaks(std::uint8_t* bytes, std::size_t length, bool& found);

}  // namespace zenola::pc
