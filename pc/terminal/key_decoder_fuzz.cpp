// The terminal's key bytes through the key decoder and the keyboard handler, as any
// terminal (or anything piped in as one) might send them. Input: one byte of options
// (whether the bytes have waited out the Esc timeout; the keyboard buffer's room), then
// the bytes. The decoder must stay within the bytes and the room, use everything once
// the bytes are settled and the room suffices, and take out every Ctrl+C; the handler
// must keep the machine's buffers within their bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pc/machine/key_queue.h"
#include "pc/terminal/key_decoder.h"
#include "pc/terminal/keyboard_handler.h"
#include "pc/testing/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zenola::pc;
    if (size < 1) return 0;
    const bool settled = (data[0] & 0x80) != 0;
    const std::size_t room = data[0] & 0x7f;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);

    const Decoding decoded = decode_keys(bytes, settled, room);
    FUZZ_CHECK(decoded.consumed <= bytes.size());
    std::size_t events = 0;
    for (const DecodedKey& key : decoded.keys) events += key.is_break ? 0 : 1;
    FUZZ_CHECK(events <= room);
    if (settled && room >= bytes.size()) FUZZ_CHECK(decoded.consumed == bytes.size());

    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    bool found = false;
    const std::size_t left = remove_breaks(copy.data(), copy.size(), found);
    FUZZ_CHECK(left <= copy.size());
    FUZZ_CHECK(left == 0 || std::memchr(copy.data(), 3, left) == nullptr);
    FUZZ_CHECK(found == (!bytes.empty() && std::memchr(bytes.data(), 3, bytes.size()) != nullptr));

    // The same bytes as a terminal's reads, through the machine's pending bytes and buffer.
    static Machine m{};
    discard_keys(m);
    for (std::size_t at = 0; at < bytes.size();) {
        TerminalState& t = m.terminal;
        const std::size_t take = std::min(bytes.size() - at, sizeof t.pending - t.pending_length);
        std::memcpy(t.pending + t.pending_length, bytes.data() + at, take);
        t.pending_length = static_cast<std::uint8_t>(t.pending_length + take);
        at += take;
        handle_key_bytes(m, settled ? escape_timeout_ns : 0);
        FUZZ_CHECK(m.keys.count <= key_queue_capacity && m.keys.head < key_queue_capacity);
        if ((data[0] & 0x40) != 0) {
            while (pop_key(m)) {
            }
        }
        if (take == 0) break;  // pending bytes full and kept: the program is not reading
    }
    m.terminal.pending_length = 0;
    return 0;
}
