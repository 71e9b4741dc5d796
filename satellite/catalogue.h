// The built-in catalogue of geostationary satellites the look-angle report lists: one
// table for the C band and one for the Ku band, each in report order (east to west).
#pragma once

#include <array>
#include <string_view>

#include "console/numbers/numbers.h"

namespace zenola::satellite {

struct CatalogueEntry {
    Single satellite_longitude;         // degrees west of Greenwich: whole or half degrees
    std::string_view longitude_text;    // the report's first column on screen, as written
    std::string_view printer_longitude_text;  // the same column on paper
    std::string_view satellite_name;    // family left-justified in 9 characters, then model
};

// C-band rows begin with 3 spaces on screen and on paper alike.
inline constexpr std::array<CatalogueEntry, 19> c_band_catalogue{{
    {69, "   69", "   69", "SPACENET 2"},
    {72, "   72", "   72", "SATCOM   F2R"},
    {74, "   74", "   74", "GALAXY   2"},
    {82, "   82", "   82", "SATCOM   F4"},
    {85, "   85", "   85", "TELSTAR  302"},
    {91, "   91", "   91", "WESTAR   3"},
    {93.5, "   93.5", "   93.5", "GALAXY   3"},
    {96, "   96", "   96", "TELSTAR  301"},
    {99, "   99", "   99", "WESTAR   4"},
    {104.5, "   104.5", "   104.5", "ANIK     D1"},
    {110.5, "   110.5", "   110.5", "ANIK     D2"},
    {113.5, "   113.5", "   113.5", "MORELOS  1"},
    {120, "   120", "   120", "SPACENET 1"},
    {122.5, "   122.5", "   122.5", "WESTAR   5"},
    {125, "   125", "   125", "TELSTAR  303"},
    {131, "   131", "   131", "SATCOM   F3R"},
    {134, "   134", "   134", "GALAXY   1"},
    {139, "   139", "   139", "SATCOM   F1R"},
    {143, "   143", "   143", "AURORA"},
}};

// Ku-band rows begin with 4 spaces on screen, one column right of the C-band rows, and
// with 3 on paper.
inline constexpr std::array<CatalogueEntry, 6> ku_band_catalogue{{
    {81, "    81", "   81", "SATCOM   K2"},
    {85, "    85", "   85", "SATCOM   K1"},
    {91, "    91", "   91", "SB       4"},
    {95, "    95", "   95", "SB       3"},
    {103, "    103", "   103", "GSTAR    1"},
    {117.5, "    117.5", "   117.5", "ANIK     C3"},
}};

}  // namespace zenola::satellite
