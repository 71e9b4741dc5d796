#include "launcher/main_menu.h"

#include <gtest/gtest.h>

#include "console/control/number_operations.h"

#include <cmath>
#include <string>

namespace zenola::launcher {
namespace {

using Then = MenuStep::Then;

TEST(MainMenu, ValuesStrictlyBetweenPointNineAndSevenReturnToTheMenu) {
    struct Case {
        Single value;
        Then then;
    };
    const Case cases[] = {
        {0, Then::warble},
        {0.9f, Then::warble},  // the single nearest 0.9 lies just below the double 0.9
        {std::nextafter(0.9f, 1.0f), Then::new_menu},
        {1, Then::new_menu},
        {3, Then::new_menu},
        {6, Then::new_menu},
        {std::nextafter(7.0f, 0.0f), Then::new_menu},
        {7, Then::exit},
        {std::nextafter(7.0f, 8.0f), Then::warble},
        {8, Then::warble},
        {9, Then::warble},
        {-1, Then::warble},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_step(c.value).then, c.then) << c.value;
}

// Every key poll_key can return, through the value the prompt stores for it: the 255
// ordinary characters and the extended keys (code 0 and a scan code). Only the digit keys 1
// to 6 run their item's program and bring the menu back, 7 ends; 0, 8, 9, letters, signs,
// points, blanks, Enter, Escape and every function or cursor key get the warble.
TEST(MainMenu, OnlyTheDigitKeysOneToSevenChooseAnItem) {
    const std::string_view programs[] = {"LUMBRA.EXE", "ZAQ.EXE", "ORBENTA.EXE", "BRISKO.EXE", "PELMA.EXE",
                                         "KORVATH.EXE"};
    for (int code = 1; code < 256; ++code) {
        const MenuStep step = menu_step(store(value_of(std::string(1, static_cast<char>(code)))));
        const int item = code >= '1' && code <= '7' ? code - '0' : 0;
        EXPECT_EQ(step.command, item >= 1 && item <= 6 ? programs[item - 1] : "") << "character code " << code;
        EXPECT_EQ(step.then, item == 7 ? Then::exit : item ? Then::new_menu : Then::warble) << "character code " << code;
    }
    for (int scan = 0; scan < 256; ++scan) {
        const MenuStep step = menu_step(store(value_of(std::string{'\0', static_cast<char>(scan)})));
        EXPECT_EQ(step.command, "") << "extended key, scan code " << scan;
        EXPECT_EQ(step.then, Then::warble) << "extended key, scan code " << scan;
    }
}

}  // namespace
}  // namespace zenola::launcher
