#include "pc/sound/tone_synth.h"

#include <algorithm>
#include <cmath>

namespace zenola::pc {
namespace {

constexpr std::int64_t frames_per_fine_tick_numerator = std::int64_t{sample_rate} * fine_tick_pit_counts;

// The square wave's integral from 0 to t (in timer counts), period p: +1 for the first
// half period, -1 for the second.
double square_integral(double t, double p) {
    const double periods = std::floor(t / p);
    const double into = t - periods * p;
    const double half = p / 2;
    return into < half ? into : half - (into - half);
}

}  // namespace

std::int64_t fine_tick_frame(std::uint64_t k) {
    const auto n = static_cast<std::int64_t>(k) * frames_per_fine_tick_numerator;
    return (n + pit_hertz / 2) / pit_hertz;
}

double phase_after(const ToneShape& tone) {
    if (tone.divisor == 0) return 0;
    const double counts = static_cast<double>(tone.frames) * static_cast<double>(pit_hertz) / sample_rate;
    const double periods = tone.phase + counts / tone.divisor;
    return periods - std::floor(periods);
}

std::int16_t tone_sample(const ToneShape& tone, std::int64_t frame) {
    if (frame < 0 || frame >= tone.frames || tone.divisor == 0) return 0;
    // Above half the sample rate the card cannot play the tone: the speaker is unheard.
    if (pit_hertz / tone.divisor >= sample_rate / 2) return 0;
    const double counts_per_frame = static_cast<double>(pit_hertz) / sample_rate;
    const double p = tone.divisor;
    const double from = tone.phase * p + static_cast<double>(frame) * counts_per_frame;
    const double mean = (square_integral(from + counts_per_frame, p) - square_integral(from, p)) / counts_per_frame;
    double gain = 1.0;
    const std::int64_t edge = std::min<std::int64_t>(soft_edge_frames, tone.frames / 4);
    if (edge > 0) {
        if (tone.fades_in && frame < edge) gain = std::min(gain, (frame + 0.5) / edge);
        if (tone.fades_out && tone.frames - frame <= edge) gain = std::min(gain, (tone.frames - frame - 0.5) / edge);
    }
    return static_cast<std::int16_t>(std::lround(mean * gain * tone_amplitude));
}

}  // namespace zenola::pc
