/*
 * Checks the two satellite tables as data: the order of the rows, the agreement of each numeric
 * longitude with its screen and paper texts, and the column layout of the names. The expected
 * longitude texts are rebuilt from the number, so a slip in either form shows as a mismatch. The
 * tests share no state and may run in any order.
 */
#include "satellite/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/control/number_operations.h"

namespace zenola::satellite {
namespace {

// The longitude written as in the tables: whole degrees without a point, halves as .5.
std::string written(Single longitude) {
    std::string text = number_string(longitude);
    // The first character of the number's text is dropped: 93.5 comes back as "93.5", and the
    // caller adds the whole margin.
    return text.substr(1);
}

int inner_spaces(std::string_view name) { return static_cast<int>(std::count(name.begin(), name.end(), ' ')); }

// An entry left out of a table would stand at its end as a longitude of 0.
TEST(Catalogue, TablesInReportOrderEastToWest) {
    auto increasing = [](const auto& table) {
        // Equal neighbours pass; only a longitude smaller than the one before fails, as a trailing
        // 0 after 143 would.
        return std::is_sorted(table.begin(), table.end(), [](const CatalogueEntry& a, const CatalogueEntry& b) {
            return a.satellite_longitude < b.satellite_longitude;
        });
    };
    EXPECT_TRUE(increasing(c_band_catalogue));
    EXPECT_TRUE(increasing(ku_band_catalogue));
    EXPECT_EQ(c_band_catalogue.front().satellite_name, "SPACENET 2");
    EXPECT_EQ(c_band_catalogue.back().satellite_name, "AURORA");
    EXPECT_EQ(ku_band_catalogue.back().satellite_name, "ANIK     C3");
}

TEST(Catalogue, LongitudeTextsAreSpacesAndTheWrittenNumber) {
    for (const CatalogueEntry& entry : c_band_catalogue) {
        EXPECT_EQ(entry.longitude_text, "   " + written(entry.satellite_longitude));
        EXPECT_EQ(entry.printer_longitude_text, entry.longitude_text);
    }
    for (const CatalogueEntry& entry : ku_band_catalogue) {
        EXPECT_EQ(entry.longitude_text, "    " + written(entry.satellite_longitude));
        EXPECT_EQ(entry.printer_longitude_text, "   " + written(entry.satellite_longitude));
    }
}

TEST(Catalogue, NamesAreTheFamilyInNineCharactersThenTheModel) {
    // One count per row, in table order: "SATCOM   F2R" has 6 letters and 3 blanks to fill 9
    // places. A row added or moved needs the same change here.
    const int c_spaces[] = {1, 3, 3, 3, 2, 3, 3, 2, 3, 5, 5, 2, 1, 3, 2, 3, 3, 3, 0};
    const int ku_spaces[] = {3, 3, 7, 7, 4, 5};
    for (std::size_t i = 0; i < c_band_catalogue.size(); ++i) {
        EXPECT_EQ(inner_spaces(c_band_catalogue[i].satellite_name), c_spaces[i]) << i;
    }
    for (std::size_t i = 0; i < ku_band_catalogue.size(); ++i) {
        EXPECT_EQ(inner_spaces(ku_band_catalogue[i].satellite_name), ku_spaces[i]) << i;
    }
    // The arrays differ in length and so in type; copying them into vectors lets one loop take
    // both.
    for (const auto& table : {std::vector(c_band_catalogue.begin(), c_band_catalogue.end()),
                              std::vector(ku_band_catalogue.begin(), ku_band_catalogue.end())}) {
        for (const CatalogueEntry& entry : table) {
            // This name has no model and only 6 characters, so index 8 or 9 would lie outside it.
            if (entry.satellite_name == "AURORA") continue;
            EXPECT_NE(entry.satellite_name[9], ' ') << entry.satellite_name;
            EXPECT_EQ(entry.satellite_name[8], ' ') << entry.satellite_name;
        }
    }
}

}  // namespace
}  // namespace zenola::satellite
