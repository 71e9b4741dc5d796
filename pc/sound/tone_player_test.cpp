/*
 * These tests drive the player by hand, one tick() at a time, with no clock or device. The helper
 * run() turns the events of a stretch of ticks into numbered text lines, so a whole schedule can
 * be compared at once. They cover the order and timing of tones, the limit of the queue, a caller
 * that waits for room, and what a stop leaves behind.
 */
#include "pc/sound/tone_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zenola::pc {
namespace {

// What the player did on each fine tick, as "tick:start D N" / "tick:idle" lines.
std::vector<std::string> run(TonePlayer& player, int ticks, int first_tick = 1) {
    // Ticks on which nothing changes leave no line, so an empty result means that the player
    // stayed as it was throughout.
    std::vector<std::string> events;
    for (int t = first_tick; t < first_tick + ticks; ++t) {
        const TickEvent e = player.tick();
        if (e.kind == TickEvent::tone_started) {
            events.push_back(std::to_string(t) + ":start " + std::to_string(e.tone.divisor) + " " +
                             std::to_string(e.tone.length));
        } else if (e.kind == TickEvent::went_idle) {
            events.push_back(std::to_string(t) + ":idle");
        } else if (e.kind == TickEvent::pause_started) {
            events.push_back(std::to_string(t) + ":pause");
        }
    }
    return events;
}

struct PlayCase {
    const char* why;
    std::vector<Tone> tones;
    int ticks;
    std::vector<std::string> events;
};

TEST(TonePlayer, PlaysQueuedTonesBackToBackFromTheNextFineTick) {
    // In the pause case the tone of length 2 taken at tick 1 ends at tick 3, the 3 silent ticks
    // end at tick 6, and the last tone of length 1 gives way to idle at tick 7.
    const std::vector<PlayCase> cases = {
        {"one tone: taken at the first tick, idle when its 32 ticks are over",
         {{2093, 32, 0}}, 40, {"1:start 2093 32", "33:idle"}},
        {"consecutive tones follow with no gap",
         {{1000, 6, 0}, {2000, 1, 0}, {3000, 3, 0}}, 20, {"1:start 1000 6", "7:start 2000 1", "8:start 3000 3", "11:idle"}},
        {"a divisor below 36 is raised to the inaudible floor",
         {{20, 2, 0}, {36, 2, 0}, {37, 2, 0}}, 10, {"1:start 36 2", "3:start 36 2", "5:start 37 2", "7:idle"}},
        {"a pause after a tone is silence before the next",
         {{500, 2, 3}, {600, 1, 0}}, 10, {"1:start 500 2", "3:pause", "6:start 600 1", "7:idle"}},
    };
    for (const auto& c : cases) {
        TonePlayer player;
        for (const auto& tone : c.tones) ASSERT_TRUE(player.queue(tone)) << c.why;
        EXPECT_TRUE(player.playing()) << c.why;
        EXPECT_EQ(run(player, c.ticks), c.events) << c.why;
        EXPECT_FALSE(player.playing()) << c.why;
    }
}

TEST(TonePlayer, HoldsThirtyTwoWaitingTonesBesideTheOneSounding) {
    TonePlayer player;
    for (int i = 0; i < sound_queue_capacity; ++i) ASSERT_TRUE(player.queue({100, 2, 0}));
    EXPECT_TRUE(player.queue_full());
    EXPECT_FALSE(player.queue({100, 2, 0})) << "a 33rd waiting tone is refused";
    player.tick();  // the first tone is taken: a place frees
    EXPECT_FALSE(player.queue_full());
    EXPECT_EQ(player.waiting(), 31);
    EXPECT_TRUE(player.queue({200, 2, 0}));
    EXPECT_TRUE(player.queue_full()) << "32 wait again while the 1st sounds";
    // This tick only lowers the first tone's count from 2 to 1, so no waiting tone is taken.
    player.tick();
    EXPECT_TRUE(player.queue_full()) << "no place frees in the middle of a tone";
}

TEST(TonePlayer, FortyTwoTonesQueuedAsTheyFitAllSound) {
    // The caller's loop: a tone that does not fit waits for ticks until a place frees.
    TonePlayer player;
    std::vector<int> waited;
    int now = 0;
    std::vector<std::string> events;
    for (int i = 0; i < 42; ++i) {
        int ticks = 0;
        while (player.queue_full()) {
            // One tick at a time, with the count carried in now, keeps the line numbers continuous
            // across the waits and into the final run.
            for (auto& e : run(player, 1, ++now)) events.push_back(e);
            ++ticks;
        }
        waited.push_back(ticks);
        player.queue({static_cast<std::uint16_t>(1000 + i), 3, 0});
    }
    const std::vector<int> expected_waits = [] {
        std::vector<int> w(42, 0);
        w[32] = 1;  // the first tone is taken at tick 1
        // Once the queue has filled, a place frees only when a tone of 3 ticks ends, at ticks 4, 7
        // and so on up to 28.
        for (int i = 33; i < 42; ++i) w[i] = 3;
        return w;
    }();
    EXPECT_EQ(waited, expected_waits);
    for (auto& e : run(player, 200, now + 1)) events.push_back(e);
    // There are 42 starts and one idle line. Tone i starts at 1 + 3i, so the last starts at 124
    // and silence comes at 127.
    ASSERT_EQ(events.size(), 43u);
    for (int i = 0; i < 42; ++i) {
        EXPECT_EQ(events[i], std::to_string(1 + 3 * i) + ":start " + std::to_string(1000 + i) + " 3");
    }
    EXPECT_EQ(events.back(), "127:idle");
}

TEST(TonePlayer, StopSilencesAtOnceAndForgetsTheQueue) {
    TonePlayer player;
    EXPECT_FALSE(player.stop()) << "stopping an idle player cuts nothing";
    player.queue({500, 10, 0});
    // The player is already on here, but its first tone waits for a tick, so there is no sounding
    // tone to return.
    EXPECT_FALSE(player.stop()) << "stopped before the first tone was taken: nothing sounded";
    player.queue({500, 10, 0});
    player.queue({600, 10, 0});
    player.tick();
    player.tick();
    const auto cut = player.stop();
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->divisor, 500);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(player.waiting(), 0);
    EXPECT_TRUE(run(player, 30).empty()) << "nothing sounds after a stop";
    player.queue({700, 1, 0});
    // The stop also cleared the 500 tone's remaining count, so the new tone is taken at the very
    // first tick and not after the rest of the old one.
    EXPECT_EQ(run(player, 5), (std::vector<std::string>{"1:start 700 1", "2:idle"})) << "a new tone starts afresh";
}

}  // namespace
}  // namespace zenola::pc
