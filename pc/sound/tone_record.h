// Where ZENOLA_SOUND sends what the speaker does: the tone log (one line per tone,
// "T D N", and "stop T" for a tone cut short, T in fine ticks since the session began),
// or, for a name ending in ".wav", a recording of the sound itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pc/sound/tone_player.h"
#include "pc/sound/wav_file.h"

namespace zenola::pc {

class ToneRecord {
public:
    explicit ToneRecord(std::string path);  // empty: nothing is recorded
    ~ToneRecord();
    ToneRecord(const ToneRecord&) = delete;
    ToneRecord& operator=(const ToneRecord&) = delete;

    void tone_started(std::uint64_t at, const Tone& tone);
    void tone_cut(std::uint64_t at);     // the sounding tone stopped before its end
    void speaker_silent(std::uint64_t at);  // the player went idle or began a pause
    // Writes out what is still held (the recording of the last tone).
    void flush();

private:
    void append_line(const std::string& line);
    void record_held(std::uint64_t end, bool sound_follows);

    std::string path_;
    bool wav_ = false;
    int log_fd_ = -1;
    bool log_failed_ = false;
    std::unique_ptr<WavFile> wav_file_;
    // A recorded tone is written when what follows it is known, so its fade-out is
    // only where silence really follows.
    struct Held {
        std::uint64_t start;
        Tone tone;
        bool fades_in;
        double phase;
    };
    std::optional<Held> held_;
    double next_phase_ = 0;  // where the wave stands at the end of the last tone written
};

bool is_wav_name(const std::string& path);

}  // namespace zenola::pc
