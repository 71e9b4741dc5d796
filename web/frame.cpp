/*
 * Builds and takes apart messages whose first byte is the type.
 */
#include "web/frame.h"

namespace zenola::web {

std::string frame(FrameType type, std::string_view payload) {
    std::string bytes;
    bytes.reserve(payload.size() + 1);
    bytes += static_cast<char>(type);
    bytes += payload;
    return bytes;
}

std::optional<std::string_view> keys_of(std::string_view message) {
    // The limit counts the type byte, so at most 4095 bytes of keys pass. The returned view points
    // into the caller's text and must not outlive it.
    if (message.size() < 2 || message.size() > client_message_limit) return std::nullopt;
    if (static_cast<std::uint8_t>(message[0]) != static_cast<std::uint8_t>(FrameType::keys)) return std::nullopt;
    return message.substr(1);
}

bool is_leaving(std::string_view message) {
    return message.size() == 1 && static_cast<std::uint8_t>(message[0]) == static_cast<std::uint8_t>(FrameType::leaving);
}

}  // namespace zenola::web
