// The messages on a session's WebSocket: binary frames whose first byte says what the
// rest is. The page sends keys; the server sends what the terminal shows, tones and the
// session's events (its id, reports, its end) as small JSON texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zenola::web {

enum class FrameType : std::uint8_t {
    terminal = 1,  // server to page: bytes the suite wrote to its terminal (UTF-8)
    keys = 2,      // page to server: bytes typed, as a terminal sends them
    tone = 3,      // server to page: {"start":s,"hz":f,"length":s} or {"stop":s}
    event = 4,     // server to page: {"event":"...",...}
    leaving = 5,   // page to server, nothing after the type: the page is going (closed or reloaded)
    received = 6,  // page to server, "N SIZE": the printed form of report N came in whole, SIZE bytes
};

// The largest message a page may send: keys come a few at a time, pasted text in
// pieces of at most this.
inline constexpr std::size_t client_message_limit = 4096;

std::string frame(FrameType type, std::string_view payload);

// The keys of a message from the page, or nothing when it is not a well-formed keys
// frame (empty, of another type, or over the limit): such a connection is closed.
std::optional<std::string_view> keys_of(std::string_view message);

// Whether a message from the page is its word that it is going.
bool is_leaving(std::string_view message);

// The page's word that a download of a report's printed form reached it whole: only that
// makes the report delivered, not the bytes taken by this machine's network buffers.
struct ReceivedReport {
    int number = 0;
    std::uint64_t size = 0;
    bool operator==(const ReceivedReport&) const = default;
};
// The report a "received" message names: decimal numbers without sign or leading zeros
// ("0" alone for a size of nothing), one space between; nothing for any other message.
std::optional<ReceivedReport> received_of(std::string_view message);

}  // namespace zenola::web
