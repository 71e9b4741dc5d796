// Where a session's tones go when something other than the sound card plays them (the
// browser front end): each tone event as a line on a file descriptor the session was
// started with (ZENOLA_TONES=FD), in the tone log's own form, "T D N" for a tone of divisor
// D starting at fine tick T of the session's clock and lasting N fine ticks, "stop T" for a
// tone cut short. The speaker then keeps time without a card.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pc/sound/tone_player.h"

namespace zenola::pc {

// The lines of the tone log and of the channel.
std::string tone_line(std::uint64_t at, const Tone& tone);
std::string tone_cut_line(std::uint64_t at);

class ToneChannel {
public:
    explicit ToneChannel(std::optional<int> fd) : fd_(fd) {}
    bool open() const { return fd_.has_value(); }

    // Each event is one write of a few bytes, so the lines of the session's programs never
    // mix. A reader that fell behind loses the event rather than holding the sound back.
    void tone_started(std::uint64_t at, const Tone& tone) { send(tone_line(at, tone)); }
    void tone_cut(std::uint64_t at) { send(tone_cut_line(at)); }

private:
    void send(const std::string& line);
    std::optional<int> fd_;
};

}  // namespace zenola::pc
