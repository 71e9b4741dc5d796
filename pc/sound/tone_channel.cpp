#include "pc/sound/tone_channel.h"

#include <unistd.h>

#include <cerrno>

namespace zenola::pc {

std::string tone_line(std::uint64_t at, const Tone& tone) {
    return std::to_string(at) + " " + std::to_string(tone.divisor) + " " + std::to_string(tone.length) + "\n";
}

std::string tone_cut_line(std::uint64_t at) { return "stop " + std::to_string(at) + "\n"; }

void ToneChannel::send(const std::string& line) {
    if (!fd_) return;
    ssize_t n;
    do {
        n = write(*fd_, line.data(), line.size());
    } while (n < 0 && errno == EINTR);
    // A channel whose reader is gone is given up; a full one only drops this event.
    if (n < 0 && errno != EAGAIN) fd_.reset();
}

}  // namespace zenola::pc
