/*
 * Checks the two conversions behind a queued tone against worked values, with no session or
 * speaker involved.
 */
#include "console/control/sound.h"

#include <gtest/gtest.h>

namespace zenola {
namespace {

TEST(SoundLength, ClockTicksBecomeFineTicksRoundedToEven) {
    struct Case {
        Extended clock_ticks;
        std::uint32_t fine_ticks;
        const char* why;
    };
    // The tie lengths are exact in binary, such as 0.046875 * 32 = 1.5, so these cases test the
    // tie rule and not an error in the input.
    const Case cases[] = {
        {1, 32, "one clock tick is 32 fine ticks"},
        {0.2L, 6, "6.4 rounds down"},
        {0.01L, 1, "0.32 rounds to 0, and 0 becomes 1"},
        {0.001L, 1, "far below one fine tick still sounds one"},
        {0.015625L, 1, "0.5 is a tie: to the even 0, then 1"},
        {0.046875L, 2, "1.5 is a tie: to the even 2"},
        {0.078125L, 2, "2.5 is a tie: to the even 2"},
        {0.109375L, 4, "3.5 is a tie: to the even 4"},
        {18.2L, 582, "582.4"},
        {67108864, 2147483648u, "the longest tone"},
    };
    for (const auto& c : cases) EXPECT_EQ(fine_ticks_of_length(c.clock_ticks), c.fine_ticks) << c.why;
}

TEST(SoundDivisor, DropsTheRemainder) {
    struct Case {
        Integer16 frequency;
        std::uint16_t divisor;
    };
    // 200 Hz shows the cut: 1193182 / 200 is 5965.91, which rounding would make 5966. 37 is the
    // lowest frequency that sound accepts.
    const Case cases[] = {{570, 2093}, {37, 32248}, {200, 5965}, {1000, 1193}, {32767, 36}, {1193, 1000}};
    for (const auto& c : cases) EXPECT_EQ(divisor_of_frequency(c.frequency), c.divisor) << c.frequency << " Hz";
}

}  // namespace
}  // namespace zenola
