#include "launcher/main_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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

// What the menu does with a key: the item whose number the key's value is exactly (1 to 6
// run a program, 7 ends), or the warble (0) when its value is no item's number.
int item_chosen_by(const std::string& key) {
    const Single value = store(value_of(key));
    for (const MenuItem& item : main_menu_items) {
        if (Extended(value) == item.number) return item.number;
    }
    return 0;
}

// Every key poll_key can return: the 255 ordinary characters and the extended keys (code 0
// and a scan code). Only the digit keys 1 to 7 choose an item; 0, 8, 9, letters, signs,
// points, blanks, Enter, Escape and every function or cursor key get the warble.
TEST(MainMenu, OnlyTheDigitKeysOneToSevenChooseAnItem) {
    for (int code = 1; code < 256; ++code) {
        const std::string key(1, static_cast<char>(code));
        const int expected = code >= '1' && code <= '7' ? code - '0' : 0;
        EXPECT_EQ(item_chosen_by(key), expected) << "character code " << code;
        EXPECT_EQ(returns_to_menu(store(value_of(key))), expected >= 1 && expected <= 6) << "character code " << code;
    }
    for (int scan = 0; scan < 256; ++scan) {
        const std::string key{'\0', static_cast<char>(scan)};
        EXPECT_EQ(item_chosen_by(key), 0) << "extended key, scan code " << scan;
        EXPECT_FALSE(returns_to_menu(store(value_of(key)))) << "extended key, scan code " << scan;
    }
}

}  // namespace
}  // namespace zenola::launcher
