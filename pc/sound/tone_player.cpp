/*
 * A ring of waiting tones feeds a state machine that moves only when tick() is called. queue()
 * fills the ring and wakes an idle player, tick() counts down the current stretch and at its end
 * chooses a pause, the next tone or idleness, and stop() drops everything at once.
 */
#include "pc/sound/tone_player.h"

#include <algorithm>

namespace zenola::pc {

std::optional<Tone> TonePlayer::sounding() const {
    if (!playing_ || !in_tone_) return std::nullopt;
    return current_;
}

bool TonePlayer::queue(Tone tone) {
    if (queue_full()) return false;
    ring_[(head_ + waiting_) % sound_queue_capacity] = tone;
    ++waiting_;
    if (!playing_) {
        playing_ = true;
        in_tone_ = false;
        remaining_ = 0;
        pause_left_ = 0;
    }
    return true;
}

TickEvent TonePlayer::tick() {
    if (!playing_) return {};
    // The count is tested again after it drops, so a tone of length 1 taken at tick 1 ends at tick
    // 2, and the next one starts on that same tick without a gap.
    if (remaining_ > 0) --remaining_;
    if (remaining_ > 0) return {};
    if (pause_left_ > 0) {
        in_tone_ = false;
        remaining_ = pause_left_;
        pause_left_ = 0;
        return {TickEvent::pause_started, {}};
    }
    if (waiting_ == 0) {
        playing_ = false;
        in_tone_ = false;
        return {TickEvent::went_idle, {}};
    }
    current_ = ring_[head_];
    head_ = (head_ + 1) % sound_queue_capacity;
    --waiting_;
    current_.divisor = std::max(current_.divisor, inaudible_divisor);
    current_.length = std::max<std::uint32_t>(current_.length, 1);
    in_tone_ = true;
    remaining_ = current_.length;
    pause_left_ = current_.pause;
    return {TickEvent::tone_started, current_};
}

std::optional<Tone> TonePlayer::stop() {
    const auto cut = sounding();
    playing_ = false;
    in_tone_ = false;
    remaining_ = 0;
    pause_left_ = 0;
    waiting_ = 0;
    head_ = 0;
    return cut;
}

}  // namespace zenola::pc
