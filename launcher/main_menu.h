// The launcher's main menu: the seven items, the program each of the first six runs, and
// what the menu does with the value of the key read.
#pragma once

#include <array>
#include <string_view>

#include "console/numbers/numbers.h"

namespace zenola::launcher {

struct MenuItem {
    int number;
    std::string_view text;     // printed after 27 spaces, so it begins in column 28
    std::string_view command;  // the program shell runs; empty for the item that ends
};

inline constexpr std::array<MenuItem, 7> main_menu_items{{
    {1, "1  =  TV CHANNEL INFO", "LUMBRA.EXE"},
    {2, "2  =  TV STATION INFO", "ZAQ.EXE"},
    {3, "3  =  SATELLITE  INFO", "ORBENTA.EXE"},
    {4, "4  =  SYSTEM DESIGN", "BRISKO.EXE"},
    {5, "5  =  WORLD MAP", "PELMA.EXE"},
    {6, "6  =  LATITUDE & LONGITUDE", "KORVATH.EXE"},
    {7, "7  =  EXIT TO DOS", ""},
}};

inline constexpr Single exit_value = 7;
// The lower bound of the values that bring the menu back, held in double precision.
inline constexpr double menu_floor = 0.9;

// What the menu does with the value of the key read: first the program of the item whose
// number the value is exactly (none for 7 and for a value that is no item's number), then a
// new menu cycle for a value strictly between 0.9 and 7, the end at 7, or else the warble.
struct MenuStep {
    enum class Then { new_menu, exit, warble };
    std::string_view command;  // empty: no program runs
    Then then;
};
MenuStep menu_step(Single selection_value);

}  // namespace zenola::launcher
