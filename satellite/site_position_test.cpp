#include "satellite/site_position.h"

#include <gtest/gtest.h>

namespace zenola::satellite {
namespace {

Single combined(Single degrees, Single minutes, Single seconds) {
    return add_seconds(add_minutes(degrees, minutes), seconds);
}

TEST(SitePosition, DegreesPerRadianComesFromTheDoubleOfWrittenPi) {
    // Held as a single, 3.1415927 would give 57.2957763671875 instead.
    EXPECT_EQ(degrees_per_radian_of_written_pi(), 57.295780181884766f);
    // 180 divided by it gives pi back to eight digits.
    EXPECT_NEAR(Extended(180) / Extended(degrees_per_radian_of_written_pi()), 3.1415926L, 5e-8L);
}

TEST(SitePosition, MinutesAndSecondsFollowTheSignOfTheDegreesWithTheOffset) {
    struct Case {
        const char* why;
        Single degrees, minutes, seconds;
        Single want;
        Single tolerance;  // half a unit of the last digit given
    };
    const Case cases[] = {
        {"half a degree and the 0.11 second", 40, 30, 0, 40.50003f, 0.000005f},
        {"the origin is never exactly 0", 0, 0, 0, 0.0000306f, 0.00000005f},
        {"minutes follow negative degrees", -33, 52, 0, -33.86670f, 0.000005f},
        {"and so does the offset", -40, 0, 0, -40.0000306f, 0.0000005f},
        {"minus zero degrees are southern", -0.0f, 30, 0, -0.5000306f, 0.00000005f},
        {"the origin from the south", -0.0f, 0, 0, -0.0000306f, 0.00000005f},
        {"minus zero minutes keep the south", -0.0f, -0.0f, 30, -0.0083639f, 0.00000005f},
        {"whole seconds", 40, 30, 15, 40.504197f, 0.0000005f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(combined(c.degrees, c.minutes, c.seconds), c.want, c.tolerance) << c.why;
    }
}

TEST(SitePosition, NonNegativeDegreesCombineAsTheyAlwaysDidAndNegativeOnesAsTheirMirror) {
    // The arithmetic every northern and western site was combined with: minutes and the
    // seconds with their offset added, each step held as a single.
    const auto as_always = [](Single degrees, Single minutes, Single seconds) {
        const Single with_minutes = Single(Extended(minutes) / 60 + Extended(degrees));
        const Single offset_seconds = Single(Extended(seconds) + Extended(seconds_offset));
        return Single(Extended(offset_seconds) / 3600 + Extended(with_minutes));
    };
    for (int degrees = 0; degrees <= 360; degrees += 7) {
        for (int minutes = 0; minutes < 60; minutes += 11) {
            for (Single seconds : {0.0f, 0.5f, 15.0f, 59.99f}) {
                const Single north = combined(Single(degrees), Single(minutes), seconds);
                ASSERT_EQ(north, as_always(Single(degrees), Single(minutes), seconds))
                    << degrees << " " << minutes << " " << seconds;
                ASSERT_EQ(combined(-Single(degrees), Single(minutes), seconds), -north)
                    << degrees << " " << minutes << " " << seconds;
            }
        }
    }
}

TEST(SitePosition, SecondsWithOffsetAreHeldAsASingleBeforeDividing) {
    // 7 + 0.11 rounded to a single (7.11000013...) before the division: the result
    // differs in its last bit from dividing the unrounded sum.
    const Single offset_seconds = Single(Extended(7) + Extended(0.11));
    EXPECT_EQ(combined(0, 0, 7), Single(Extended(offset_seconds) / 3600));
    EXPECT_NE(combined(0, 0, 7), Single((Extended(7) + Extended(0.11)) / 3600));
    // -0.11 typed is a single, not the double: the sum is small but not 0.
    EXPECT_NE(combined(0, 0, -0.11f), 0);
}

TEST(SitePosition, RadiansUseTheStoredFactor) {
    const Single per_radian = degrees_per_radian_of_written_pi();
    EXPECT_EQ(to_radians(90, per_radian), Single(Extended(90) / Extended(per_radian)));
}

}  // namespace
}  // namespace zenola::satellite
