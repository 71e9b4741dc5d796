/*
 * Draws random bytes from the kernel, spells them as text, and checks a token that comes back in a
 * request. Both text makers go through random_bytes, so both throw when the kernel call fails for
 * a reason other than a signal.
 */
#include "web/access_token.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace zenola::web {
namespace {

std::vector<unsigned char> random_bytes(std::size_t count) {
    std::vector<unsigned char> bytes(count);
    std::size_t filled = 0;
    // getrandom may hand over fewer bytes than asked for or be interrupted by a signal, so the
    // loop goes on from filled until the buffer is full.
    while (filled < count) {
        const ssize_t n = getrandom(bytes.data() + filled, count - filled, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("the kernel gives no random bytes");
        }
        filled += static_cast<std::size_t>(n);
    }
    return bytes;
}

}  // namespace

std::string new_access_token() {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const auto bytes = random_bytes(32);
    std::string text;
    std::uint32_t bits = 0;
    int held = 0;
    for (unsigned char byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        while (held >= 6) {
            held -= 6;
            text += alphabet[(bits >> held) & 0x3F];
        }
    }
    // 32 bytes are 256 bits: 42 characters take 252, and the 4 left over are shifted up by 2 to
    // make the 43rd.
    if (held > 0) text += alphabet[(bits << (6 - held)) & 0x3F];
    return text;
}

std::string random_hex(std::size_t count) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : random_bytes(count)) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

bool token_matches(std::string_view token, std::string_view given) {
    // Two empty strings have equal length and no difference, so only the empty check refuses them.
    if (token.empty() || given.size() != token.size()) return false;  // the length is no secret
    unsigned char difference = 0;
    for (std::size_t i = 0; i < token.size(); ++i) {
        difference |= static_cast<unsigned char>(token[i] ^ given[i]);
    }
    // Read through a volatile so the comparison is not cut short after the loop.
    volatile unsigned char result = difference;
    return result == 0;
}

std::string_view bearer_token(std::string_view authorization) {
    constexpr std::string_view prefix = "Bearer ";
    // substr clamps a header shorter than the prefix, so it compares unequal instead of throwing.
    // The result is a view into the header's text and must not outlive it.
    if (authorization.substr(0, prefix.size()) != prefix) return {};
    return authorization.substr(prefix.size());
}

}  // namespace zenola::web
