/*
 * Keeps a mono 16-bit recording that several programs can extend in turn. write() opens the file
 * on first use, takes from its size how many frames it holds, appends silence up to the new
 * samples or drops those already covered, and then rewrites the header with the new total. The
 * position lives in the file alone, so samples have to arrive in time order. Only the first
 * failure is reported.
 */
#include "pc/sound/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "pc/machine/session.h"

namespace zenola::pc {
namespace {

void put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
    // WAV stores numbers lowest byte first; the shifts give that order on any host.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::array<std::uint8_t, wav_header_bytes> wav_header(std::uint32_t frames) {
    constexpr std::uint32_t rate = 48000;
    constexpr std::uint16_t bytes_per_frame = 2;
    const std::uint32_t data_bytes = frames * bytes_per_frame;
    std::array<std::uint8_t, wav_header_bytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    put32(&h[4], 36 + data_bytes);
    std::memcpy(&h[8], "WAVE", 4);
    std::memcpy(&h[12], "fmt ", 4);
    put32(&h[16], 16);
    put16(&h[20], 1);  // PCM
    put16(&h[22], 1);  // mono
    put32(&h[24], rate);
    put32(&h[28], rate * bytes_per_frame);
    put16(&h[32], bytes_per_frame);
    put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], data_bytes);
    return h;
}

WavFile::~WavFile() {
    if (fd_ >= 0) close(fd_);
}

void WavFile::fail(int error) {
    if (failed_) return;
    failed_ = true;
    note_output_failure("ZENOLA_SOUND: cannot write the recording " + shown_setting(path_) + ": " +
                        std::strerror(error));
}

bool WavFile::open() {
    if (fd_ >= 0) return true;
    if (failed_) return false;
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    struct stat info {};
    if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd_);
        fd_ = -1;
        // Set after the close, which may change errno itself, so that the report below gives this
        // reason.
        errno = ESPIPE;  // a recording is rewritten at its start, which only a regular file allows
    }
    if (fd_ < 0) {
        fail(errno);
        return false;
    }
    if (info.st_size < wav_header_bytes) {
        // A new recording (or a stub of one): start it with its header.
        const auto header = wav_header(0);
        if (ftruncate(fd_, 0) != 0 || !append(header.data(), header.size())) fail(errno);
    }
    // A file whose header could not be written is closed again, and failed_ then makes later calls
    // return false without another try.
    if (failed_) {
        close(fd_);
        fd_ = -1;
    }
    return fd_ >= 0;
}

bool WavFile::append(const void* bytes, std::size_t size) {
    // Not O_APPEND: Linux would then put the header's pwrite at the end as well.
    if (lseek(fd_, 0, SEEK_END) < 0) return false;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    while (size > 0) {
        // A write may take only part of the bytes, so the loop goes on with the rest.
        const ssize_t n = ::write(fd_, p, size);
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void WavFile::write(std::int64_t first_frame, std::span<const std::int16_t> samples) {
    if (!open()) return;
    struct stat info {};
    if (fstat(fd_, &info) != 0) return;
    // Two bytes make a frame: a file of 2044 bytes holds 1000 frames after its header.
    const std::int64_t recorded = (info.st_size - wav_header_bytes) / 2;
    std::vector<std::uint8_t> bytes;
    // With 1000 frames recorded and a tone starting at 1200, 400 zero bytes fill the gap.
    if (first_frame > recorded) bytes.resize(static_cast<std::size_t>(first_frame - recorded) * 2, 0);
    // With 1000 frames recorded, 150 samples starting at 900 lose their first 100, and the other
    // 50 are appended.
    const std::size_t skip = first_frame < recorded
                                 ? std::min<std::size_t>(samples.size(), static_cast<std::size_t>(recorded - first_frame))
                                 : 0;
    for (std::size_t i = skip; i < samples.size(); ++i) {
        const auto value = static_cast<std::uint16_t>(samples[i]);
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    if (bytes.empty()) return;
    if (!append(bytes.data(), bytes.size())) {
        fail(errno);
        return;
    }
    const std::int64_t frames = recorded + static_cast<std::int64_t>(bytes.size() / 2);
    // The header follows the samples, so its sizes do not count data that failed to reach the
    // file.
    const auto header = wav_header(static_cast<std::uint32_t>(frames));
    if (pwrite(fd_, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size())) fail(errno);
}

}  // namespace zenola::pc
