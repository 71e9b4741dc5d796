#include "launcher/main_menu.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zenola::launcher {
namespace {

TEST(MainMenu, ValuesStrictlyBetweenPointNineAndSevenReturnToTheMenu) {
    struct Case {
        Single value;
        bool returns;
    };
    const Case cases[] = {
        {0, false},
        {0.9f, false},  // the single nearest 0.9 lies just below the double 0.9
        {std::nextafter(0.9f, 1.0f), true},
        {1, true},
        {3, true},
        {6, true},
        {std::nextafter(7.0f, 0.0f), true},
        {7, false},
        {8, false},
        {9, false},
        {-1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(returns_to_menu(c.value), c.returns) << c.value;
}

}  // namespace
}  // namespace zenola::launcher
