// The speaker's sound as samples, free of any device: where each fine tick falls on a
// 48 kHz sample clock, and the square wave of a tone with soft edges against clicks.
// The sound card and the WAV recording both play through these, so a recording holds
// exactly what the speaker played.
#pragma once

#include <cstdint>

namespace zenola::pc {

inline constexpr int sample_rate = 48000;
inline constexpr std::int64_t pit_hertz = 1193182;  // the timer chip's input clock
inline constexpr int fine_tick_pit_counts = 2048;   // one fine tick in timer counts
inline constexpr std::int16_t tone_amplitude = 8000;
inline constexpr int soft_edge_frames = 48;        // 1 ms fade where sound meets silence

// The sample at which fine tick `k` (counted from a start at sample 0) begins: k x
// 2048/1193182 s, to the nearest sample, so a run of N fine ticks lasts N x 2048/1193182 s
// to the sample however long it is.
std::int64_t fine_tick_frame(std::uint64_t k);

struct ToneShape {
    std::uint16_t divisor = 0;
    std::int64_t frames = 0;      // length of the tone in samples
    bool fades_in = false;        // silence before it
    bool fades_out = false;       // silence after it
    double phase = 0;             // where in its period the wave stands at the first sample, 0 to 1
};

// The phase at which a tone that follows `tone` without a gap begins, so that the wave runs
// on across the change of pitch as the timer chip's output does.
double phase_after(const ToneShape& tone);

// Sample `frame` (0 .. frames-1) of a tone: a square wave at 1193182/divisor Hz from its
// phase, each sample the wave's mean over the sample's span (so the edges step
// through one in-between value), faded in and out where it meets silence. A tone above
// the card's reach (the inaudible divisor) is silence.
std::int16_t tone_sample(const ToneShape& tone, std::int64_t frame);

}  // namespace zenola::pc
