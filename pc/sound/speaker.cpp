#include "pc/sound/speaker.h"

#include <pthread.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "pc/backend/backend.h"
#include "pc/machine/clock.h"
#include "pc/machine/session.h"
#include "pc/sound/audio_output.h"
#include "pc/sound/tone_channel.h"
#include "pc/sound/tone_record.h"
#include "pc/sound/tone_synth.h"

namespace zenola::pc {
namespace {

struct Speaker {
    std::mutex lock;                  // held by either side for the moment of a change
    std::condition_variable changed;  // a tone was queued or taken, the player went idle,
                                      // the card was asked for or closed
    TonePlayer player;
    ToneRecord record{settings().sound_path};
    ToneChannel channel{channel_descriptor(settings().tones)};
    bool scripted = machine().scripted != 0;

    // Terminal runs: the thread that plays the samples. Between tones it sleeps on
    // `changed` with no timer; the card stays open (drained, not running) until the
    // program hands the speaker on at a shell or its end.
    std::thread card_thread;
    bool quit = false;
    bool release_requested = false;
    bool card_open = false;
};

Speaker* the_speaker = nullptr;

void report(Speaker& s, const TickEvent& event, std::uint64_t at) {
    switch (event.kind) {
        case TickEvent::tone_started:
            s.record.tone_started(at, event.tone);
            s.channel.tone_started(at, event.tone);
            break;
        case TickEvent::pause_started:
        case TickEvent::went_idle: s.record.speaker_silent(at); break;
        case TickEvent::none: break;
    }
}

// The program silenced a sounding tone.
void cut(Speaker& s) {
    const std::uint64_t at = session_fine_ticks();
    s.record.tone_cut(at);
    s.channel.tone_cut(at);
}

// The virtual clock's fine tick, as the timer interrupt.
void on_fine_tick(std::uint64_t now) {
    Speaker& s = *the_speaker;
    std::lock_guard guard(s.lock);
    report(s, s.player.tick(), now);
}

// The terminal run's player: ticks the tone player on the card's sample clock and writes
// the speaker's square wave, a short period at a time.
class CardPlayer {
public:
    explicit CardPlayer(Speaker& s) : s_(s) {}

    void run() {
        std::unique_lock guard(s_.lock);
        while (!s_.quit) {
            s_.changed.wait(guard, [&] {
                return s_.quit || s_.player.playing() || (s_.card_open && s_.release_requested);
            });
            if (s_.quit) break;
            if (!s_.player.playing()) {
                close_card(guard);  // handed on: a child program may want the card
                continue;
            }
            if (!s_.card_open) open_card();
            play_until_silent(guard);
        }
        sink_.reset();
        s_.card_open = false;
        s_.changed.notify_all();
    }

private:
    void open_card() {
        if (!sink_ && !s_.channel.open()) sink_ = open_sound_card();
        if (!sink_) sink_ = open_silent_clock();
        s_.card_open = true;
        frame_ = 0;
    }

    // Writes periods while anything sounds; then waits until the card has played them,
    // so the thread can sleep with nothing left to feed.
    void play_until_silent(std::unique_lock<std::mutex>& guard) {
        while (!s_.quit) {
            const bool sounding = fill_period();
            s_.changed.notify_all();
            if (!sounding) break;
            guard.unlock();
            const bool ok = sink_->write(period_);
            guard.lock();
            if (!ok) sink_ = open_silent_clock();  // a card that fails: silence, same time
        }
        guard.unlock();
        sink_->drain();
        guard.lock();
    }

    void close_card(std::unique_lock<std::mutex>& guard) {
        guard.unlock();
        sink_.reset();
        guard.lock();
        s_.card_open = false;
        s_.changed.notify_all();
    }

    // One period of samples; true while anything but silence was in it.
    bool fill_period() {
        bool sounding = false;
        for (auto& sample : period_) {
            advance_player();
            sample = next_sample();
            sounding = sounding || run_active_ || tail_left_ > 0;
            ++frame_;
        }
        return sounding;
    }

    void advance_player() {
        if (!s_.player.playing()) {
            if (tone_) cut_tone();
            run_active_ = false;
            return;
        }
        if (!run_active_) {
            run_active_ = true;
            run_origin_ = frame_;
            run_tick_ = 0;
            run_session_tick_ = session_fine_ticks();
        }
        while (frame_ - run_origin_ >= fine_tick_frame(run_tick_ + 1)) {
            ++run_tick_;
            const TickEvent event = s_.player.tick();
            const std::uint64_t at = run_session_tick_ + run_tick_;
            report(s_, event, at);
            if (event.kind == TickEvent::tone_started) {
                const double phase = tone_ ? phase_after(*tone_) : 0;
                const bool follows = tone_.has_value();
                tone_start_ = run_origin_ + fine_tick_frame(run_tick_);
                tone_ = ToneShape{event.tone.divisor,
                                  run_origin_ + fine_tick_frame(run_tick_ + event.tone.length) - tone_start_,
                                  !follows, false, phase};
            } else if (event.kind != TickEvent::none) {
                tone_.reset();
                if (event.kind == TickEvent::went_idle) run_active_ = false;
            }
            if (!s_.player.playing()) break;
        }
    }

    // The program stopped the player: the wave fades from where it stood.
    void cut_tone() {
        tail_value_ = tone_sample(*tone_, frame_ - tone_start_);
        tail_left_ = soft_edge_frames;
        tone_.reset();
    }

    std::int16_t next_sample() {
        if (tone_) {
            tone_->fades_out = s_.player.waiting() == 0;
            return tone_sample(*tone_, frame_ - tone_start_);
        }
        if (tail_left_ > 0) {
            --tail_left_;
            return static_cast<std::int16_t>(tail_value_ * tail_left_ / soft_edge_frames);
        }
        return 0;
    }

    Speaker& s_;
    std::unique_ptr<SampleSink> sink_;
    std::vector<std::int16_t> period_ = std::vector<std::int16_t>(audio_period_frames);
    std::int64_t frame_ = 0;           // samples since the card was opened
    bool run_active_ = false;          // the player has been playing since run_origin_
    std::int64_t run_origin_ = 0;
    std::uint64_t run_tick_ = 0;       // fine ticks since run_origin_
    std::uint64_t run_session_tick_ = 0;
    std::optional<ToneShape> tone_;    // the tone sounding now
    std::int64_t tone_start_ = 0;
    int tail_value_ = 0;
    int tail_left_ = 0;
};

void shut_down() {
    Speaker& s = *the_speaker;
    {
        std::lock_guard guard(s.lock);
        s.quit = true;
        // A program that ends another way than end_program (the key script used up, a
        // signal) silences what still sounds: the record shows the tone cut there.
        if (s.player.stop()) cut(s);
        s.changed.notify_all();
    }
    if (s.card_thread.joinable()) s.card_thread.join();
    if (s.scripted) set_fine_tick_listener(nullptr);
    s.record.flush();
}

Speaker& speaker() {
    if (the_speaker == nullptr) {
        the_speaker = new Speaker;
        if (the_speaker->scripted) set_fine_tick_listener(on_fine_tick);
        at_exit(shut_down);
    }
    return *the_speaker;
}

void start_card_thread(Speaker& s) {
    if (s.scripted || s.card_thread.joinable()) return;
    s.card_thread = std::thread([&s] { CardPlayer(s).run(); });
    pthread_setname_np(s.card_thread.native_handle(), "speaker");  // as ps and debuggers show it
}

}  // namespace

void speaker_queue(const Tone& tone) {
    Speaker& s = speaker();
    std::unique_lock guard(s.lock);
    if (s.scripted) {
        while (s.player.queue_full()) {
            guard.unlock();
            wait_for_clock();  // the player takes a tone on some fine tick to come
            guard.lock();
        }
    } else {
        start_card_thread(s);
        if (s.player.queue_full()) {
            // The program waits for a tone's end: the terminal shows what it drew so far.
            guard.unlock();
            send_frame();
            guard.lock();
        }
        s.changed.wait(guard, [&] { return !s.player.queue_full(); });
    }
    s.player.queue(tone);
    s.changed.notify_all();
}

void speaker_wait_idle() {
    if (the_speaker == nullptr) return;  // no tone was ever queued
    Speaker& s = *the_speaker;
    std::unique_lock guard(s.lock);
    if (s.scripted) {
        while (s.player.playing()) {
            guard.unlock();
            wait_for_clock();
            guard.lock();
        }
        return;
    }
    if (s.player.playing()) {
        guard.unlock();
        send_frame();  // the program waits for the last tone's end
        guard.lock();
    }
    s.changed.wait(guard, [&] { return !s.player.playing(); });
    s.release_requested = true;
    s.changed.notify_all();
    s.changed.wait(guard, [&] { return !s.card_open; });
    s.release_requested = false;
}

void speaker_stop() {
    if (the_speaker == nullptr) return;
    Speaker& s = *the_speaker;
    std::lock_guard guard(s.lock);
    if (s.player.stop()) cut(s);
    s.changed.notify_all();
}

}  // namespace zenola::pc
