/*
 * Turns the speaker's events into log lines or into a recording, chosen once by the file name. A
 * log line goes out as its event arrives. A recorded tone instead waits in held_ until a later
 * event or the final flush settles where it ends and whether it fades out; record_held() then
 * renders it and passes it to the WAV file.
 */
#include "pc/sound/tone_record.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "pc/machine/output_file.h"
#include "pc/machine/session.h"
#include "pc/sound/tone_channel.h"
#include "pc/sound/tone_synth.h"

namespace zenola::pc {

bool is_wav_name(const std::string& path) {
    if (path.size() < 4) return false;
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".wav";
}

// The name is tested on path_, since the parameter has been moved from by then; path_ is declared
// before wav_ and so is set first.
ToneRecord::ToneRecord(std::string path) : path_(std::move(path)), wav_(is_wav_name(path_)) {
    if (wav_) wav_file_ = std::make_unique<WavFile>(path_);
}

ToneRecord::~ToneRecord() {
    flush();
    if (log_fd_ >= 0) close(log_fd_);
}

// Each line goes out in one write to a file opened for appending, so the lines of the
// programs of a session never mix. A log that takes no more ends the session.
void ToneRecord::append_line(const std::string& line) {
    if (path_.empty() || log_failed_) return;
    if (log_fd_ < 0) {
        const OpenedOutput opened = open_output(path_);
        if (const auto* why = std::get_if<std::string>(&opened)) {
            log_failed_ = true;
            note_output_failure("ZENOLA_SOUND: cannot write to " + shown_setting(path_) + ": " + *why);
            return;
        }
        log_fd_ = std::get<int>(opened);
    }
    if (!write_whole(log_fd_, line)) {
        log_failed_ = true;
        note_output_failure("ZENOLA_SOUND: cannot write to " + shown_setting(path_) + ": " + std::strerror(errno));
    }
}

void ToneRecord::record_held(std::uint64_t end, bool sound_follows) {
    if (!held_) return;
    const Held held = *held_;
    held_.reset();
    end = std::max(end, held.start);
    // The length is the difference of two rounded positions, not a rounded length, so that tones
    // that touch in ticks also touch in samples.
    const std::int64_t first = fine_tick_frame(held.start);
    const ToneShape shape{held.tone.divisor, fine_tick_frame(end) - first, held.fades_in, !sound_follows, held.phase};
    next_phase_ = sound_follows ? phase_after(shape) : 0;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(shape.frames));
    for (std::int64_t i = 0; i < shape.frames; ++i) samples[static_cast<std::size_t>(i)] = tone_sample(shape, i);
    wav_file_->write(first, samples);
}

void ToneRecord::tone_started(std::uint64_t at, const Tone& tone) {
    if (path_.empty()) return;
    if (!wav_) {
        append_line(tone_line(at, tone));
        return;
    }
    // Only an exact meeting counts as joined: a tone held from 20 with length 32 is followed by
    // one that starts at 52, and then neither fades at the seam.
    const bool follows_sound = held_ && held_->start + held_->tone.length == at;
    // This must come before the new tone is held, because it empties held_ and sets the
    // next_phase_ that a joined tone starts from.
    record_held(held_ ? held_->start + held_->tone.length : at, follows_sound);
    held_ = Held{at, tone, !follows_sound, follows_sound ? next_phase_ : 0};
}

void ToneRecord::tone_cut(std::uint64_t at) {
    if (path_.empty()) return;
    if (!wav_) {
        append_line(tone_cut_line(at));
        return;
    }
    record_held(at, false);
}

void ToneRecord::speaker_silent(std::uint64_t at) {
    if (!wav_ || !held_) return;
    // A late report of silence does not stretch the tone past its own length, while an early one
    // shortens it.
    record_held(std::min(at, held_->start + held_->tone.length), false);
}

void ToneRecord::flush() {
    if (wav_ && held_) record_held(held_->start + held_->tone.length, false);
}

}  // namespace zenola::pc
