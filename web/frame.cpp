/*
 * Builds outgoing frames and takes incoming ones apart, with no state kept between calls. Each
 * reader checks the length before it reads message[0], so an empty message is refused rather than
 * read out of bounds. A mismatch gives nullopt or false, so a caller can try one reader after
 * another.
 */
#include "web/frame.h"

#include <charconv>

namespace zenola::web {

std::string frame(FrameType type, std::string_view payload) {
    std::string bytes;
    bytes.reserve(payload.size() + 1);
    bytes += static_cast<char>(type);
    bytes += payload;
    return bytes;
}

// The view returned points into `message`, which must outlive it.
std::optional<std::string_view> keys_of(std::string_view message) {
    if (message.size() < 2 || message.size() > client_message_limit) return std::nullopt;
    if (static_cast<std::uint8_t>(message[0]) != static_cast<std::uint8_t>(FrameType::keys)) return std::nullopt;
    return message.substr(1);
}

bool is_leaving(std::string_view message) {
    return message.size() == 1 && static_cast<std::uint8_t>(message[0]) == static_cast<std::uint8_t>(FrameType::leaving);
}

namespace {

// A decimal number without sign or leading zero, the whole of `text`.
template <typename Number>
std::optional<Number> plain_number(std::string_view text) {
    // from_chars takes a minus sign for a signed type, so the first character is checked here; "0"
    // alone passes, "01" does not.
    if (text.empty() || (text.size() > 1 && text[0] == '0') || text[0] < '0' || text[0] > '9') return std::nullopt;
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow sets `error`; a trailing character, as in "10 ", leaves `end` short of the text's
    // end.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ReceivedReport> received_of(std::string_view message) {
    // The type byte, ten digits for 2147483647, a space and twenty digits for
    // 18446744073709551615: 32 bytes.
    constexpr std::size_t longest = 1 + 10 + 1 + 20;
    if (message.size() < 4 || message.size() > longest) return std::nullopt;
    if (static_cast<std::uint8_t>(message[0]) != static_cast<std::uint8_t>(FrameType::received)) return std::nullopt;
    const std::string_view words = message.substr(1);
    const std::size_t space = words.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto number = plain_number<int>(words.substr(0, space));
    const auto size = plain_number<std::uint64_t>(words.substr(space + 1));
    if (!number || *number < 1 || !size) return std::nullopt;
    return ReceivedReport{*number, *size};
}

}  // namespace zenola::web
