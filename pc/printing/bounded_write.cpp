/*
 * Alternates between writing and, when the descriptor is full, polling for room; the limit starts
 * afresh with each poll, so a slow but moving destination can take longer than it in total.
 */
#include "pc/printing/bounded_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace zenola::pc {

int write_within(int fd, std::string_view bytes, int limit_ms, std::size_t& written) {
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd target{fd, POLLOUT, 0};
            int ready = 0;
            while ((ready = poll(&target, 1, limit_ms)) < 0 && errno == EINTR) {
            }
            if (ready == 0) return ETIMEDOUT;
            continue;  // room, or an error or hang-up the next write shows
        }
        if (n < 0) return errno;
        // Without this, a write that takes nothing would be repeated for as long as it did so.
        if (n == 0) return EIO;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string seconds_text(int limit_ms) {
    std::string text = std::to_string(limit_ms / 1000);
    if (limit_ms % 1000 != 0) {
        // Adding 1000 keeps the leading zeros: 50 ms gives 1050, then 050, then 05, and the text
        // 0.05 seconds.
        std::string fraction = std::to_string(1000 + limit_ms % 1000).substr(1);
        while (fraction.back() == '0') fraction.pop_back();
        text += "." + fraction;
    }
    return text + " seconds";
}

}  // namespace zenola::pc
