/*
 * Passes the waiting bytes through the break filter and the decoder into the keyboard queue, and
 * keeps what the decoder left unused.
 */
#include "pc/terminal/keyboard_handler.h"

#include <cstring>
#include <span>

#include "pc/machine/key_queue.h"
#include "pc/terminal/key_decoder.h"

namespace zenola::pc {
namespace {

// The ranges can overlap, hence memmove; `count` must not exceed pending_length.
void drop_pending(TerminalState& t, std::size_t count) {
    std::memmove(t.pending, t.pending + count, t.pending_length - count);
    t.pending_length = static_cast<std::uint8_t>(t.pending_length - count);
}

}  // namespace

void handle_key_bytes(Machine& m, std::int64_t now_ns, const KeyCharset& charset) {
    TerminalState& t = m.terminal;
    if (t.pending_length == 0) return;
    bool break_pressed = false;
    // Comes before decoding, which stops at a full queue and would miss a Ctrl+C further back. It
    // also means that the loop below pushes no breaks.
    t.pending_length = static_cast<std::uint8_t>(remove_breaks(t.pending, t.pending_length, break_pressed));
    if (break_pressed) m.break_flag = 1;
    // Full pending bytes have no space for the rest of a sequence, so waiting is pointless.
    const bool full = t.pending_length == sizeof t.pending;
    const bool settled = full || now_ns - static_cast<std::int64_t>(t.pending_since_ns) >= escape_timeout_ns;
    const Decoding decoded = decode_keys({t.pending, t.pending_length}, settled,
                                         static_cast<std::size_t>(key_queue_room(m)), charset);
    for (const DecodedKey& key : decoded.keys) push_key(m, key.key);
    drop_pending(t, decoded.consumed);
    if (key_queue_full(m) && t.pending_length == sizeof t.pending) {
        // Decoded only for the count; unsettled, so a cut sequence stays.
        drop_pending(t, decode_keys({t.pending, t.pending_length}, false, sizeof t.pending, charset).consumed);
    }
}

}  // namespace zenola::pc
