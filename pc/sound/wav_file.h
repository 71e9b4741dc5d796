// A WAV recording of the speaker: mono, 16-bit, 48 kHz, sample 0 at the start of the
// session. Every program of a session appends to the same file, so the file itself (its
// length) says where the recording stands; the header is rewritten after each append.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace zenola::pc {

inline constexpr int wav_header_bytes = 44;

// The RIFF/WAVE header of a recording of `frames` samples.
std::array<std::uint8_t, wav_header_bytes> wav_header(std::uint32_t frames);

class WavFile {
public:
    explicit WavFile(std::string path) : path_(std::move(path)) {}
    ~WavFile();
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    // Writes `samples` as the recording from sample `first_frame` on: silence fills the
    // time since the recording's end; samples before its end (already recorded) are
    // skipped. A recording that cannot be written is given up and noted as an output
    // failure, which ends the session at the program's next key wait.
    void write(std::int64_t first_frame, std::span<const std::int16_t> samples);

private:
    bool open();
    void fail(int error);
    bool append(const void* bytes, std::size_t size);
    std::string path_;
    int fd_ = -1;
    bool failed_ = false;
};

}  // namespace zenola::pc
