// The calculators' arithmetic as the user sees it: each result stored in its single the
// way the calculator stores it, against the figures a dish installer expects.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/control/number_operations.h"
#include "satellite/focal_length.h"
#include "satellite/pier_mount.h"
#include "satellite/square_pad.h"

namespace zenola::satellite {
namespace {

constexpr Extended largest_single = std::numeric_limits<Single>::max();

// The value as a variable holds it: rounded to single, nearest with ties to even.
Single stored(Extended value) {
    EXPECT_LE(std::fabs(value), largest_single) << "would be error 6 when stored";
    return static_cast<Single>(value);
}

TEST(FocalLength, DishesGiveTheirFocalLengthAndRatio) {
    struct Case {
        Single diameter, depth;
        Single focal_length, fd_ratio;
    };
    const Case cases[] = {
        {36, 6, 13.5f, 0.375f},
        {120, 18, 50, 0.41666666f},  // 5/12 as a single
        {1, 1, 0.0625f, 0.0625f},    // the smallest accepted dish
        {500, 10, 1562.5f, 3.125f},  // too wide for the screen's field, still exact
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diameter << " x " << c.depth);
        const Single focal_length = stored(focal_length_of(c.diameter, c.depth));
        EXPECT_EQ(focal_length, c.focal_length);
        EXPECT_EQ(stored(fd_ratio_of(focal_length, c.diameter)), c.fd_ratio);
    }
}

TEST(FocalLength, ProductsAreNotRoundedToSingleBeforeTheQuotient) {
    // 3e19 squared overflows a single but not the extended precision the expression runs
    // in; only the stored quotient has to fit.
    const Single focal_length = stored(focal_length_of(3e19f, 1e19f));
    EXPECT_FLOAT_EQ(focal_length, 5.625e18f);
}

TEST(FocalLength, AResultBeyondASingleIsAnOverflow) {
    // A diameter of 1E20 with a depth of 1 gives 6.25E38, past the largest single.
    EXPECT_GT(focal_length_of(1e20f, 1), largest_single);
}

TEST(FocalLength, DescriptionsAreCentredWithHalvesToTheEvenCount) {
    struct Case {
        int length;
        int spaces;  // the argument print_spaces gets
    };
    const Case cases[] = {
        {25, 28},  // 27.5 goes to 28
        {26, 27},
        {27, 26},  // 26.5 goes to 26
        {79, 0},   // 0.5 goes to 0
        {80, 0},
        {81, 0},   // -0.5 goes to 0
        {100, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const Single centring_spaces = stored(centring_spaces_of(static_cast<Single>(c.length)));
        EXPECT_EQ(round_to_integer(centring_spaces), c.spaces);
    }
}

TEST(SquarePad, PadsGiveTheirConcreteInTheUnitShown) {
    struct Case {
        Single width, length, depth;
        Single cubic_inches, cubic_feet, cubic_yards;
        bool in_cubic_feet;
    };
    const Case cases[] = {
        {48, 48, 6, 13824, 8, 8.0f / 27, true},
        {24, 24, 6, 3456, 2, 2.0f / 27, true},
        {108, 108, 4, 46656, 27, 1, false},  // 27 is not below 27: one cubic yard
        {120, 120, 18, 259200, 150, 5.5555553f, false},
        // 12.1 x 60 is not a single: rounding it before the depth multiplies in would
        // give 5227.1997 cubic inches and show 3.02 instead of 3.03 cubic feet.
        {60, 12.1f, 7.2f, 5227.2002f, 3.0250001f, 0.11203704f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.length << " x " << c.depth);
        const Single cubic_inches = stored(pad_cubic_inches_of(c.length, c.width, c.depth));
        const Single cubic_feet = stored(pad_cubic_feet_of(cubic_inches));
        const Single cubic_yards = stored(pad_cubic_yards_of(cubic_feet));
        EXPECT_EQ(cubic_inches, c.cubic_inches);
        EXPECT_EQ(cubic_feet, c.cubic_feet);
        EXPECT_EQ(cubic_yards, c.cubic_yards);
        EXPECT_EQ(pad_shown_in_cubic_feet(cubic_feet), c.in_cubic_feet);
    }
}

TEST(SquarePad, ThreeLargeMeasuresOverflowWhenStored) {
    EXPECT_GT(pad_cubic_inches_of(1e13f, 1e13f, 1e13f), largest_single);
}

TEST(ConcreteMeasures, TheLimitIsHeldAsADoubleAgainstTheStoredEntry) {
    struct Case {
        Single entry;
        bool accepted;
    };
    const Case cases[] = {
        {0.01f, false},  // 0.0099999998 as a single, below the double 0.01
        {std::nextafter(0.01f, 1.0f), true},  // 0.010000001
        {0.02f, true},
        {0, false},
        {-5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(!(static_cast<double>(c.entry) < smallest_concrete_measure), c.accepted);
    }
}

TEST(PierMount, PiersGiveTheirConcreteInTheUnitShown) {
    struct Case {
        Single diameter, depth;
        Single cubic_inches, cubic_feet, cubic_yards;
        bool in_cubic_feet;
    };
    const Case cases[] = {
        {12, 48, 5428.6675f, 3.1415899f, 3.1415899f / 27, true},
        {36, 36, 36643.504f, 21.205732f, 0.78539747f, true},
        {36, 48, 48858.008f, 28.274309f, 1.0471966f, false},  // above 27 cubic feet and one yard
        {12, 412.52997f, 46656, 27, 1, false},  // exactly one cubic yard is not below one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diameter << " x " << c.depth);
        const Single radius = stored(pier_radius_of(c.diameter));
        EXPECT_EQ(radius, c.diameter / 2);
        const Single cubic_inches = stored(pier_cubic_inches_of(radius, c.depth));
        const Single per_foot = stored(cubic_inches_in_a_cubic_foot);
        const Single cubic_feet = stored(pier_cubic_feet_of(cubic_inches, per_foot));
        const Single cubic_yards = stored(pier_cubic_yards_of(cubic_feet));
        EXPECT_EQ(cubic_inches, c.cubic_inches);
        EXPECT_EQ(cubic_feet, c.cubic_feet);
        EXPECT_EQ(cubic_yards, stored(Extended(c.cubic_yards)));
        EXPECT_EQ(pier_shown_in_cubic_feet(cubic_yards), c.in_cubic_feet);
    }
}

TEST(PierMount, PiIsTheShortDecimalNotTheFullSingle) {
    // With a radius of 1 and a depth of 1 the volume is pi itself: 3.14159 rounded to a
    // single, which differs from the single nearest the true pi.
    EXPECT_EQ(stored(pier_cubic_inches_of(1, 1)), 3.14159f);
    EXPECT_NE(stored(pier_cubic_inches_of(1, 1)), 3.1415927f);
}

TEST(PierMount, AVolumeBeyondASingleIsAnOverflow) {
    const Single radius = stored(pier_radius_of(1e19f));
    EXPECT_GT(pier_cubic_inches_of(radius, 10), largest_single);
}

}  // namespace
}  // namespace zenola::satellite
