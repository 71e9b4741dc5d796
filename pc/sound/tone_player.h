// The sound queue and the tone player, free of any clock or device: the program side
// appends tones, the clock side calls tick() once per fine tick (1/32 of a clock tick)
// and learns when a tone starts and when the speaker falls silent. Whoever drives it (the
// virtual clock, the sound card's sample clock, the monotonic clock) holds the one lock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zenola::pc {

inline constexpr std::uint16_t inaudible_divisor = 36;  // about 33 kHz: the speaker on, unheard
inline constexpr int sound_queue_capacity = 32;          // tones waiting; the sounding one is out

struct Tone {
    std::uint16_t divisor = 0;  // the speaker sounds at 1193182 / divisor Hz
    std::uint32_t length = 1;   // fine ticks, at least 1
    std::uint16_t pause = 0;    // silent fine ticks after the tone (0 for every queued sound)
    bool operator==(const Tone&) const = default;
};

// What one fine tick did to the speaker.
struct TickEvent {
    enum Kind { none, tone_started, pause_started, went_idle } kind = none;
    Tone tone{};  // tone_started: the tone taken, divisor already raised to the floor
    bool operator==(const TickEvent&) const = default;
};

class TonePlayer {
public:
    bool playing() const { return playing_; }
    bool queue_full() const { return waiting_ == sound_queue_capacity; }
    int waiting() const { return waiting_; }
    // The tone sounding now, if any (not during start-up or a pause).
    std::optional<Tone> sounding() const;
    // Fine ticks left of what sounds now (0 during the start-up fine tick).
    std::uint32_t remaining() const { return remaining_; }

    // Appends a tone; the caller waits while the queue is full. An idle player starts:
    // the speaker goes on at the inaudible divisor and the first tone is taken at the
    // next fine tick. Returns false, queuing nothing, when the queue is full.
    bool queue(Tone tone);

    // One fine tick of the clock.
    TickEvent tick();

    // Silences the speaker at once and forgets every waiting tone. Returns the tone that
    // was cut short, if one was sounding.
    std::optional<Tone> stop();

private:
    std::array<Tone, sound_queue_capacity> ring_{};
    int head_ = 0;
    int waiting_ = 0;
    bool playing_ = false;
    bool in_tone_ = false;          // the current stretch is a tone (not start-up or pause)
    Tone current_{};
    std::uint32_t remaining_ = 0;   // fine ticks left of the current tone or pause
    std::uint16_t pause_left_ = 0;  // pause still to come after the current tone
};

}  // namespace zenola::pc
