/*
 * Checks SortedRows against std::stable_sort on rows generated from their index alone, so each run
 * sees the same data. The rows are added in arrival order before the test's own copy is sorted in
 * place as the expected answer, and those handed back are then compared with it one by one. The
 * sizes lie below, at and above one piece.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "field/sorted_rows.h"

namespace zenola::field {
namespace {

struct Listed {
    double key;
    Satellite satellite;
    LookAngles angles;
};

// Rows with many equal keys (so that the order of ties shows), names of every length up to
// a line's, and the optional fields now given, now not.
std::vector<Listed> listing(std::size_t rows) {
    std::vector<Listed> listed;
    for (std::size_t i = 0; i < rows; ++i) {
        Satellite satellite;
        satellite.name = "SAT " + std::to_string(i) + std::string(i % 97 == 0 ? 4000 : i % 13, 'x');
        satellite.longitude = -180 + double(i % 3600) / 10;
        if (i % 3 == 0) satellite.polarisation_offset = -double(i % 90);
        if (i % 5 == 0) satellite.transponders = i;
        satellite.polarisations = unsigned(i % 16);
        const LookAngles angles{double(i % 90) / 3, double((i * 7919) % 3600) / 10, double(i % 180) - 89.5};
        // 7919 shares no factor with 1000, so the keys take 1000 different values before
        // repeating: rows 1 and 1001 both get 919, and ties arise only in listings longer than
        // 1000 rows.
        listed.push_back({double((i * 7919) % 1000), satellite, angles});
    }
    return listed;
}

void expect_sorted_as_stable_sort(std::size_t rows) {
    std::vector<Listed> listed = listing(rows);
    SortedRows sorted;
    for (const auto& row : listed) sorted.add(row.key, row.satellite, row.angles);
    std::stable_sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) { return a.key < b.key; });
    std::size_t at = 0;
    bool same = true;
    sorted.for_each([&](const Satellite& satellite, const LookAngles& angles) {
        // A surplus row leaves `at` where it is, so the count check below would still pass;
        // clearing `same` is what reports it. Missing rows leave `same` true and are caught by the
        // count.
        if (at >= listed.size()) {
            same = false;
            return;
        }
        const Listed& want = listed[at++];
        same = same && satellite.name == want.satellite.name && satellite.longitude == want.satellite.longitude &&
               satellite.polarisation_offset == want.satellite.polarisation_offset &&
               satellite.transponders == want.satellite.transponders &&
               satellite.polarisations == want.satellite.polarisations && angles.elevation == want.angles.elevation &&
               angles.azimuth == want.angles.azimuth && angles.skew == want.angles.skew;
    });
    EXPECT_TRUE(same) << rows << " rows: row " << at << " differs";
    EXPECT_EQ(at, listed.size()) << rows << " rows";
}

TEST(SortedRows, GivesTheRowsOfAStableSortInMemoryOrThroughPieces) {
    for (std::size_t rows : {std::size_t(0), std::size_t(1), std::size_t(500), SortedRows::piece_rows,
                             SortedRows::piece_rows + 1, 3 * SortedRows::piece_rows + 4321}) {
        expect_sorted_as_stable_sort(rows);
    }
}

}  // namespace
}  // namespace zenola::field
