// Where the speaker's samples go in a terminal run: the sound card through ALSA, or,
// with no card (or one that fails), a stand-in that plays silence in real time so tone
// lengths and the program's waits keep the same time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace zenola::pc {

class SampleSink {
public:
    virtual ~SampleSink() = default;
    // Plays mono 16-bit samples at 48 kHz; returns once they are queued on the device,
    // blocking while its buffer is full. False when the device failed.
    virtual bool write(std::span<const std::int16_t> samples) = 0;
    // Waits until everything written has been heard; the sink then takes samples again
    // as a fresh start, however long after.
    virtual void drain() = 0;
};

// Frames per write: short, so a tone starts within a few milliseconds.
inline constexpr int audio_period_frames = 128;

// The default ALSA device, or nullptr when there is none. ALSA's own error messages are
// silenced: no sound card is never a message on the terminal.
std::unique_ptr<SampleSink> open_sound_card();
// Plays nothing, keeping time with the monotonic clock as a card keeps it with its samples.
std::unique_ptr<SampleSink> open_silent_clock();

}  // namespace zenola::pc
