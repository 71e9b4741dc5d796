#include "console/control/warble.h"

#include <gtest/gtest.h>

#include <vector>

namespace zenola {
namespace {

// The tones of one warble, by the loop the launcher runs.
std::vector<int> warble_tones() {
    std::vector<int> tones;
    for (Single angle = warble_start; !(Extended(angle) > warble_limit); angle = next_warble_angle(angle)) {
        tones.push_back(warble_frequency(angle));
    }
    return tones;
}

TEST(Warble, FortyTwoTonesWithTheKnownBeginningAndEnd) {
    const auto tones = warble_tones();
    ASSERT_EQ(tones.size(), 42u);
    const std::vector<int> first(tones.begin(), tones.begin() + 6);
    const std::vector<int> last(tones.end() - 3, tones.end());
    EXPECT_EQ(first, (std::vector<int>{625, 630, 620, 601, 582, 571}));
    EXPECT_EQ(last, (std::vector<int>{599, 580, 570}));
    for (int tone : tones) {
        EXPECT_GE(tone, 570);
        EXPECT_LE(tone, 630);
    }
}

// Each sum is rounded to a single, so the error of the single step builds up: the
// angle reaches 2.4000001 on the third tone and 29.700012 on the last.
TEST(Warble, AngleStepsAsASingle) {
    struct Case {
        int steps;
        float angle;
    };
    const Case cases[] = {{0, 1.0f}, {1, 1.7f}, {2, 2.4000001f}, {41, 29.700012f}};
    for (const Case& c : cases) {
        Single angle = warble_start;
        for (int i = 0; i < c.steps; ++i) angle = next_warble_angle(angle);
        EXPECT_EQ(angle, c.angle) << "after " << c.steps << " steps";
    }
    EXPECT_GT(Extended(next_warble_angle(29.700012f)), warble_limit) << "the 43rd angle ends the loop";
}

TEST(Warble, FrequencyIsTheRoundedSineSwing) {
    struct Case {
        Single angle;
        int hertz;
    };
    // 30 * (20 + sin x): 600 at sin 0, 630 at the crest, 570 in the trough.
    const Case cases[] = {{0, 600}, {1.5707964f, 630}, {4.712389f, 570}};
    for (const Case& c : cases) EXPECT_EQ(warble_frequency(c.angle), c.hertz) << c.angle;
}

}  // namespace
}  // namespace zenola
