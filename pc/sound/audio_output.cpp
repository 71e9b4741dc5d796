#include "pc/sound/audio_output.h"

#include <alsa/asoundlib.h>
#include <time.h>

#include <cstdarg>

#include "pc/sound/tone_synth.h"

namespace zenola::pc {
namespace {

void quiet_alsa_errors(const char*, int, const char*, int, const char*, ...) {}

class AlsaSink final : public SampleSink {
public:
    explicit AlsaSink(snd_pcm_t* pcm) : pcm_(pcm) {}
    ~AlsaSink() override {
        snd_pcm_drop(pcm_);
        snd_pcm_close(pcm_);
    }

    bool write(std::span<const std::int16_t> samples) override {
        const std::int16_t* p = samples.data();
        auto left = static_cast<snd_pcm_uframes_t>(samples.size());
        int recoveries = 0;
        while (left > 0) {
            const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, p, left);
            if (n < 0) {
                // An underrun (the program kept the card waiting) is recovered; a device
                // that keeps failing is given up.
                if (++recoveries > 3 || snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return false;
                continue;
            }
            p += n;
            left -= static_cast<snd_pcm_uframes_t>(n);
        }
        return true;
    }

    void drain() override { snd_pcm_drain(pcm_); snd_pcm_prepare(pcm_); }

private:
    snd_pcm_t* pcm_;
};

class SilentClock final : public SampleSink {
public:
    bool write(std::span<const std::int16_t> samples) override {
        if (frames_ == 0) clock_gettime(CLOCK_MONOTONIC, &origin_);
        frames_ += static_cast<std::int64_t>(samples.size());
        // Stay one period ahead of the clock, as a card's buffer would.
        sleep_until(frames_ - audio_period_frames);
        return true;
    }

    // Until the last sample would have been heard. However long after, the next write
    // starts afresh from its own moment, as a card that ran dry starts at its next sample.
    void drain() override {
        sleep_until(frames_);
        frames_ = 0;
    }

private:
    void sleep_until(std::int64_t frame) {
        if (frame <= 0) return;
        const std::int64_t ns = frame * 1'000'000'000 / sample_rate;
        timespec at = origin_;
        at.tv_sec += static_cast<time_t>(ns / 1'000'000'000);
        at.tv_nsec += static_cast<long>(ns % 1'000'000'000);
        if (at.tv_nsec >= 1'000'000'000) {
            at.tv_nsec -= 1'000'000'000;
            ++at.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }

    timespec origin_{};
    std::int64_t frames_ = 0;
};

}  // namespace

std::unique_ptr<SampleSink> open_sound_card() {
    snd_lib_error_set_handler(quiet_alsa_errors);
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return nullptr;
    // About 2.7 ms periods in a buffer of 4: a tone is heard within a few milliseconds.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, sample_rate, 1,
                           4 * audio_period_frames * 1'000'000 / sample_rate) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return std::make_unique<AlsaSink>(pcm);
}

std::unique_ptr<SampleSink> open_silent_clock() { return std::make_unique<SilentClock>(); }

}  // namespace zenola::pc
