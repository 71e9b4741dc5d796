/*
 * Most of these tests write through ToneRecord into a temporary folder and read the bytes back
 * from disk, so the file format is checked apart from the code that writes it. The inner scopes
 * matter: leaving one destroys the record, which writes out the tone still held, before the file
 * is read. A second record on the same path plays the next program of a session. The ToneSynth and
 * WavHeader tests call the sample and header functions directly, without a file.
 */
#include "pc/sound/tone_record.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "pc/sound/tone_synth.h"
#include "pc/sound/wav_file.h"

namespace zenola::pc {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint32_t u32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    // Starts from the highest byte, as WAV numbers are stored lowest byte first. The cast to
    // unsigned keeps a byte above 127 from spreading its sign over the rest.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(b[at + i]);
    return v;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}

struct Recording {
    std::uint16_t format, channels, bits;
    std::uint32_t rate, riff_size, data_size;
    std::vector<std::int16_t> samples;
};

Recording read_wav(const fs::path& file) {
    const std::string b = contents(file);
    EXPECT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(b.substr(36, 4), "data");
    Recording r{u16(b, 20), u16(b, 22), u16(b, 34), u32(b, 24), u32(b, 4), u32(b, 40), {}};
    // Samples begin right after the 44 header bytes, two bytes each; an odd byte at the end would
    // be left out.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2) r.samples.push_back(static_cast<std::int16_t>(u16(b, at)));
    return r;
}

class ToneRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("tone-record-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(ToneRecordTest, TheLogHasALinePerToneAndAStopForACutOne) {
    const fs::path log = folder_ / "sound";
    {
        ToneRecord record(log.string());
        record.tone_started(1, {5965, 32, 0});
        // The log has no line for plain silence, so the expected text holds nothing for tick 33.
        record.speaker_silent(33);
        record.tone_started(40, {2093, 6, 0});
        record.tone_cut(43);
    }
    {
        ToneRecord child(log.string());  // a second program of the session appends
        child.tone_started(100, {36, 1, 0});
    }
    EXPECT_EQ(contents(log), "1 5965 32\n40 2093 6\nstop 43\n100 36 1\n");
}

TEST_F(ToneRecordTest, AWavNameRecordsTheSoundWithTheSilenceBetweenTones) {
    // The upper-case ending also checks that the name is matched without regard to case.
    const fs::path wav = folder_ / "speaker.WAV";
    {
        ToneRecord record(wav.string());
        record.tone_started(10, {2093, 6, 0});  // sound(570, 0.2)
        record.speaker_silent(16);
        record.tone_started(20, {1193, 32, 0});
        // The tone before it started at 20 and lasts 32 ticks, so this one joins it at 52 with no
        // fade between them.
        record.tone_started(52, {5965, 4, 0});
        record.tone_cut(54);  // cut after 2 of its 4 fine ticks
    }
    {
        // This record knows nothing of the first one; it finds its place from the size of the
        // file, and the gap from tick 54 to 100 is filled with zeros.
        ToneRecord child(wav.string());  // the next program of the session goes on from there
        child.tone_started(100, {1000, 3, 0});
        child.speaker_silent(103);
    }
    const Recording r = read_wav(wav);
    EXPECT_EQ(r.format, 1);
    EXPECT_EQ(r.channels, 1);
    EXPECT_EQ(r.bits, 16);
    EXPECT_EQ(r.rate, 48000u);
    // Tick 103 falls on sample 8486. The check has to stop the test when it fails, because the
    // lambda below indexes samples up to that position without a bounds check.
    ASSERT_EQ(r.samples.size(), static_cast<std::size_t>(fine_tick_frame(103))) << "sample 0 is the session's start";
    EXPECT_EQ(r.data_size, r.samples.size() * 2);
    EXPECT_EQ(r.riff_size, 36 + r.data_size);

    // Where sound is: the 570 Hz tone, the two joined tones (cut at 54), the child's tone.
    auto sounding = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t i = from; i < to; ++i) {
            if (r.samples[static_cast<std::size_t>(i)] != 0) return true;
        }
        return false;
    };
    EXPECT_FALSE(sounding(0, fine_tick_frame(10)));
    EXPECT_FALSE(sounding(fine_tick_frame(16), fine_tick_frame(20)));
    EXPECT_FALSE(sounding(fine_tick_frame(54), fine_tick_frame(100)));
    EXPECT_TRUE(sounding(fine_tick_frame(53), fine_tick_frame(54))) << "the cut tone sounded until the cut";
    EXPECT_TRUE(sounding(fine_tick_frame(100), fine_tick_frame(103)));
}

// The 570 Hz tone of 0.2 clock ticks, measured in the recording: it lasts 6 fine ticks
// (6 x 2048/1193182 s) to the sample and sounds at 1193182/2093 Hz to within 1 Hz.
TEST_F(ToneRecordTest, ARecordedToneHasItsLengthAndFrequency) {
    const fs::path wav = folder_ / "tone.wav";
    {
        ToneRecord record(wav.string());
        record.tone_started(1, {2093, 6, 0});
        record.speaker_silent(7);
    }
    const Recording r = read_wav(wav);
    std::int64_t first = -1, last = -1;
    // The first and last samples that are not zero mark the tone. The fade does not hide its
    // start: the first gain is 0.5/48, which gives a sample of about 83.
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        if (r.samples[i] == 0) continue;
        if (first < 0) first = static_cast<std::int64_t>(i);
        last = static_cast<std::int64_t>(i);
    }
    const double seconds = 6 * 2048.0 / 1193182;
    EXPECT_NEAR(static_cast<double>(last + 1 - first), seconds * 48000, 1.0) << "length to the sample";
    EXPECT_NEAR(static_cast<double>(first), 2048.0 / 1193182 * 48000, 1.0) << "starts at fine tick 1";

    // Frequency from the falling zero crossings (between samples, interpolated).
    std::vector<double> crossings;
    for (std::int64_t i = first; i < last; ++i) {
        const double a = r.samples[static_cast<std::size_t>(i)], b = r.samples[static_cast<std::size_t>(i + 1)];
        // The crossing is placed on the straight line between the two samples: 6000 followed by
        // -2000 counts as 0.75 of a sample after the first.
        if (a > 0 && b <= 0) crossings.push_back(static_cast<double>(i) + a / (a - b));
    }
    ASSERT_GE(crossings.size(), 5u);
    // One period is only about 84.2 samples, so the average over the whole span is used to get
    // within 1 Hz.
    const double period = (crossings.back() - crossings.front()) / static_cast<double>(crossings.size() - 1);
    EXPECT_NEAR(48000 / period, 1193182.0 / 2093, 1.0);
}

TEST(ToneSynth, FineTicksFallOnTheSampleClockWithoutDrift) {
    EXPECT_EQ(fine_tick_frame(0), 0);
    EXPECT_EQ(fine_tick_frame(1), 82);  // 82.39 samples
    EXPECT_EQ(fine_tick_frame(32), 2636);  // one clock tick: 2636.4 samples
    // An hour of fine ticks: still the nearest sample to k x 2048/1193182 s.
    const std::uint64_t hour = 2097152;
    // Adding up a rounded 82 samples per tick would fall some 17 seconds behind over this hour;
    // rounding the total once keeps the error under a sample.
    EXPECT_EQ(fine_tick_frame(hour), std::llround(hour * 2048.0 * 48000 / 1193182));
}

TEST(ToneSynth, TheInaudibleDivisorIsSilenceAndSoftEdgesStartFromQuiet) {
    const ToneShape inaudible{36, 500, false, false};
    // 1193182/36 is about 33 kHz, above the 24 kHz that 48000 samples a second can carry, so the
    // result is exactly zero.
    for (int i = 0; i < 500; ++i) ASSERT_EQ(tone_sample(inaudible, i), 0);
    const ToneShape tone{2093, 500, true, true};
    EXPECT_LT(std::abs(tone_sample(tone, 0)), tone_amplitude / 20) << "fades in from silence";
    EXPECT_LT(std::abs(tone_sample(tone, 499)), tone_amplitude / 20) << "fades out to silence";
    // Sample 60 lies past the 48 faded ones and in the second, negative half of the wave's first
    // period, hence the absolute value.
    EXPECT_EQ(std::abs(tone_sample(tone, 60)), tone_amplitude) << "full square wave between the edges";
    const ToneShape joined{2093, 500, false, false};
    EXPECT_EQ(tone_sample(joined, 0), tone_amplitude) << "no fade where a tone follows a tone";
}

TEST(ToneSynth, ATonePlayedOnByASecondOfTheSamePitchIsOneUnbrokenWave) {
    const ToneShape whole{2093, 1000, true, true, 0};
    const ToneShape first{2093, 437, true, false, 0};
    // The first part ends about 5.19 periods in, so the second starts at phase 0.19. Only the
    // outer edges fade, as in the whole tone.
    const ToneShape second{2093, 563, false, true, phase_after(first)};
    for (int i = 0; i < 1000; ++i) {
        const std::int16_t joined = i < 437 ? tone_sample(first, i) : tone_sample(second, i - 437);
        // The phase is folded into 0 to 1 and scaled back, so floating-point rounding may move a
        // sample by one step.
        ASSERT_NEAR(joined, tone_sample(whole, i), 1) << "sample " << i;
    }
}

TEST(WavHeader, DescribesMono16Bit48kHz) {
    const auto h = wav_header(1000);
    const std::string b(h.begin(), h.end());
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // 1000 frames make 2000 data bytes, and the RIFF size counts those plus the 36 header bytes
    // that follow the size field.
    EXPECT_EQ(u32(b, 4), 36u + 2000u);
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1);
    EXPECT_EQ(u16(b, 22), 1);
    EXPECT_EQ(u32(b, 24), 48000u);
    EXPECT_EQ(u32(b, 28), 96000u);
    EXPECT_EQ(u16(b, 32), 2);
    EXPECT_EQ(u16(b, 34), 16);
    EXPECT_EQ(u32(b, 40), 2000u);
}

}  // namespace
}  // namespace zenola::pc
