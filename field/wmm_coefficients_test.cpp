/*
 * Checks the reader and both output functions against the shipped WMM.COF, which each test loads
 * through shipped_file. The first test pins values at the edges of the arrays, where an indexing
 * mistake would show; the second derives broken inputs from the good text and compares complete
 * error messages; the last inspects the header's lines and the raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "field/wmm_coefficients.h"

namespace zenola::field {
namespace {

// A file that cannot be opened gives an empty string, which the reader then reports as an empty
// file.
std::string shipped_file() {
    std::ifstream in(std::string(ZENOLA_SOURCE_DIR) + "/field/wmm2025/WMM.COF", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CoefficientFile, TheShippedModelIsReadWhole) {
    const auto model = read_coefficient_file(shipped_file());
    EXPECT_DOUBLE_EQ(model.epoch, 2025.0);
    EXPECT_EQ(model.model_name, "WMM-2025");
    EXPECT_EQ(model.release_date, "2024-11-13");
    // The sizes are asserted, not just expected, so the test stops before the indexing below could
    // run out of range.
    ASSERT_EQ(model.main_field.cosine.size(), 91u);
    ASSERT_EQ(model.main_field.sine.size(), 78u);
    // Column major: C00 (zero), C10, C20, ... then C11, C21, ...; S11, S21, ...
    EXPECT_EQ(model.main_field.cosine[0], 0);
    EXPECT_DOUBLE_EQ(model.main_field.cosine[1], -29351.8);      // g(1,0)
    EXPECT_DOUBLE_EQ(model.main_field.cosine[2], -2556.6);       // g(2,0)
    // Column 0 holds n = 0..12, 13 terms, so column 1 starts at index 13.
    EXPECT_DOUBLE_EQ(model.main_field.cosine[13 + 0], -1410.8);  // g(1,1)
    EXPECT_DOUBLE_EQ(model.main_field.sine[0], 4545.4);          // h(1,1)
    EXPECT_DOUBLE_EQ(model.yearly_change.cosine[1], 12.0);
    EXPECT_DOUBLE_EQ(model.yearly_change.sine[0], -21.5);
    EXPECT_DOUBLE_EQ(model.main_field.cosine.back(), -0.7);     // g(12,12)
    EXPECT_DOUBLE_EQ(model.main_field.sine.back(), 0.2);        // h(12,12)
}

TEST(CoefficientFile, AFaultyFileIsRefusedWithItsLine) {
    const std::string good = shipped_file();
    const auto second_line = good.find('\n') + 1;
    struct Row {
        std::string text;
        const char* error;
    };
    const Row rows[] = {
        {"", "line 1: the file is empty"},
        {"2025.0 WMM-2025\n", "line 1: the header must be \"EPOCH NAME MM/DD/YYYY\""},
        {good.substr(0, second_line) + "  1  1  1 2 3 4\n", "line 2: expected degree 1 order 0"},
        {good.substr(0, second_line) + "  1  0  -29351.8 x 12.0 0.0\n", "line 2: \"x\" is not a number"},
        {good.substr(0, second_line) + "  1  0  -29351.8 5.0 12.0 0.0\n", "line 2: an order-0 term has no sine coefficient"},
        {good.substr(0, good.find("9999")), "line 92: the file must end with two lines of 9s"},
        {good + "1 2 3\n", "line 94: text after the closing lines"},
    };
    for (const auto& row : rows) {
        try {
            read_coefficient_file(row.text);
            // A non-fatal failure, so the remaining rows still run.
            ADD_FAILURE() << "accepted: " << row.error;
        } catch (const CoefficientFileError& error) {
            EXPECT_STREQ(error.what(), row.error);
        }
    }
}

TEST(GeographicLibFiles, HoldTheHeaderAndTheBinarySets) {
    const auto model = read_coefficient_file(shipped_file());
    const std::string header = model_header(model, "wmm2025", "WMM2025A");
    // The newlines around each entry tie it to a complete line, so a longer value or a key with a
    // prefix would not match; WMMF-2 has none in front because it must open the header.
    for (const char* line : {"WMMF-2\n", "\nRadius          6371200\n", "\nEpoch           2025\n",
                             "\nDeltaEpoch      5\n", "\nNumModels       1\n", "\nType            linear\n",
                             "\nMinTime         2025\n", "\nMaxTime         2030\n", "\nID              WMM2025A\n",
                             "\nReleaseDate     2024-11-13\n"}) {
        EXPECT_NE(header.find(line), std::string::npos) << line;
    }
    const std::string bytes = model_coefficients(model, "WMM2025A");
    // The ID, then twice: degree and order, 91 cosine and 78 sine doubles.
    ASSERT_EQ(bytes.size(), 8u + 2 * (8 + (91 + 78) * 8));
    EXPECT_EQ(bytes.substr(0, 8), "WMM2025A");
    // The explicit length is needed because the literal contains zero bytes; 0x0c is 12, the
    // degree and then the order.
    EXPECT_EQ(bytes.substr(8, 8), std::string("\x0c\0\0\0\x0c\0\0\0", 8));
    double g10 = 0;
    // Skips 16 bytes of ID, degree and order, then the 8 bytes of C00. Copying straight into a
    // double expects a little-endian host.
    std::memcpy(&g10, bytes.data() + 16 + 8, sizeof g10);
    EXPECT_DOUBLE_EQ(g10, -29351.8);
}

}  // namespace
}  // namespace zenola::field
