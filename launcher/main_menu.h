// The launcher's main menu: the seven items, the program each of the first six runs, and
// which key values bring a fresh menu back.
#pragma once

#include <array>
#include <string_view>

#include "console/numbers.h"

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

// A value strictly between 0.9 and 7 starts a new menu cycle (after its child, if any,
// has run). The single is widened exactly to compare with the double.
bool returns_to_menu(Single selection_value);

}  // namespace zenola::launcher
