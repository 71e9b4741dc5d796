/*
 * Feeds short texts to the four readers of angles and numbers and checks either the value that
 * comes back or the words of the refusal. Most rows are fixed tables whose degrees can be worked
 * out by hand. The last test has no table of answers: it asks GeographicLib's DMS for the value of
 * each text and holds the readers to that, bit for bit. The tests share no state, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <GeographicLib/DMS.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "field/position.h"

namespace zenola::field {
namespace {

TEST(Latitude, ReadsEveryFormAPersonWrites) {
    struct Row {
        const char* text;
        double degrees;
    };
    // The rows take both ways through the reader: 33.8688S is read directly, while the blanks in "
    // 12.5 " and the parts of 33d52'07.68"S send those to DMS. That last one is 33 + 52/60 +
    // 7.68/3600 = 33.8688, negated for S. Exactly 90 and -90 pass, because only a value beyond the
    // limit is refused.
    for (const auto& row : {Row{"-33.8688", -33.8688}, Row{"33.8688S", -33.8688}, Row{"S33.8688", -33.8688},
                            Row{"33.8688N", 33.8688}, Row{"33d52'07.68\"S", -33.8688}, Row{"33:52:07.68S", -33.8688},
                            Row{"+40", 40}, Row{"90", 90}, Row{"-90", -90}, Row{"0", 0}, Row{" 12.5 ", 12.5}}) {
        const Reading reading = read_latitude(row.text);
        ASSERT_TRUE(reading.ok()) << row.text << ": " << reading.error;
        EXPECT_NEAR(reading.value, row.degrees, 1e-9) << row.text;
    }
}

TEST(Longitude, ReadsEastPositive) {
    struct Row {
        const char* text;
        double degrees;
    };
    // Both 180 and -180 keep their own sign; neither is folded into the other. 97:30W is -(97 +
    // 30/60) = -97.5, and 36 seconds are 36/3600 = 0.01 degrees.
    for (const auto& row : {Row{"151.2093E", 151.2093}, Row{"97W", -97}, Row{"W97", -97}, Row{"-97", -97},
                            Row{"97:30W", -97.5}, Row{"180", 180}, Row{"-180", -180}, Row{"0d0'36\"E", 0.01}}) {
        const Reading reading = read_longitude(row.text);
        ASSERT_TRUE(reading.ok()) << row.text << ": " << reading.error;
        EXPECT_NEAR(reading.value, row.degrees, 1e-9) << row.text;
    }
}

TEST(Angles, RefusesWhatIsNoPositionWithTheReason) {
    struct Row {
        // The reader is part of the row, since the limit, the letters allowed and the wording
        // differ between readers.
        Reading (*read)(std::string_view);
        const char* text;
        const char* error_start;
    };
    for (const auto& row : {
             Row{read_latitude, "90.5", "\"90.5\" is beyond 90 degrees"},
             Row{read_latitude, "-91", "\"-91\" is beyond 90 degrees"},
             Row{read_latitude, "33E", "\"33E\" has an E/W letter; a latitude is north (N) or south (S)"},
             Row{read_longitude, "151N", "\"151N\" has an N/S letter; it is east (E) or west (W)"},
             Row{read_longitude, "180.0001", "\"180.0001\" is beyond 180 degrees"},
             Row{read_longitude, "-33W", "\"-33W\" has both a sign and a hemisphere letter"},
             Row{read_latitude, "abc", "\"abc\" is not a latitude"},
             Row{read_latitude, "", "\"\" is not a latitude"},
             Row{read_latitude, "nan", "\"nan\" is not a latitude"},
             Row{read_longitude, "inf", "\"inf\" is not a longitude"},
             Row{read_latitude, "33d60'", "\"33d60'\" is not a latitude"},
             Row{read_declination, "4N", "\"4N\" has an N/S letter"},
         }) {
        const Reading reading = row.read(row.text);
        EXPECT_FALSE(reading.ok()) << row.text;
        // Only the start is compared, because a message may go on with the list of accepted forms
        // and a reason.
        EXPECT_TRUE(reading.error.starts_with(row.error_start)) << row.text << ": " << reading.error;
    }
}

TEST(Declination, TakesASignOrAnEastWestLetter) {
    EXPECT_DOUBLE_EQ(read_declination("-4.5").value, -4.5);
    EXPECT_DOUBLE_EQ(read_declination("4.5W").value, -4.5);
    EXPECT_DOUBLE_EQ(read_declination("12d30'E").value, 12.5);
}

TEST(Number, IsAPlainFiniteDecimal) {
    EXPECT_DOUBLE_EQ(read_number("1500", "metres").value, 1500);
    EXPECT_DOUBLE_EQ(read_number("-20.5", "metres").value, -20.5);
    EXPECT_DOUBLE_EQ(read_number("+3", "metres").value, 3);
    // The "+-3" row matters because the reader steps over a plus before std::from_chars, which
    // would then accept -3. "12m" and "1,5" stop short of the end, and "inf" and "nan" parse but
    // are not finite.
    for (const char* text : {"", "abc", "12m", "1,5", "inf", "nan", "+-3", "+"}) {
        const Reading reading = read_number(text, "metres");
        EXPECT_EQ(reading.error, std::string(1, '"').append(text).append("\" is not a number of metres")) << text;
    }
}

// The plain forms are read by a shorter way than GeographicLib's DMS; they must give
// exactly what DMS gives, sign of zero included, and DMS's hemisphere.
TEST(PlainForms, ReadExactlyAsDmsReadsThem) {
    std::vector<std::string> texts{"0",     "-0",    "+0",   "0W",   "0.0E",   "W0",    "180",     "-180",    "180W",
                                   "19.2E", "19.2e", "e19.2", "97W", "-97",    ".5",    "5.",      "0.1",     "123.456789012345678",
                                   "33.8688S", "S33.8688", "n45", "-33.8688", "+40", "90", "151.2093E", "1e5", "12.5 ",
                                   "1.2.3", "--5", "5EE", "E", "-", ".", "19.2X", "x19.2"};
    std::mt19937_64 random(29);
    for (int i = 0; i < 2000; ++i) {
        char text[40];
        const double value = std::uniform_real_distribution<double>(0, 180)(random);
        // At most 3 digits, a point, 11 decimals and a letter, 16 characters, so the buffer is
        // never cut short.
        std::snprintf(text, sizeof text, "%.*f%s", int(random() % 12), value, i % 3 == 0 ? "E" : i % 3 == 1 ? "W" : "");
        texts.emplace_back(text);
    }
    for (const auto& text : texts) {
        GeographicLib::DMS::flag hemisphere = GeographicLib::DMS::NONE;
        double expected = 0;
        bool dms_reads = true;
        try {
            expected = GeographicLib::DMS::Decode(text, hemisphere);
        } catch (const std::exception&) {
            dms_reads = false;
        }
        // An N or S letter must go to the latitude reader, as the longitude reader refuses it; a
        // text without a letter goes to the longitude reader for its wider limit.
        const Reading reading = hemisphere == GeographicLib::DMS::LATITUDE ? read_latitude(text) : read_longitude(text);
        if (!dms_reads || std::fabs(expected) > 180 || !std::isfinite(expected)) {
            EXPECT_FALSE(reading.ok()) << text;
            continue;
        }
        // Beyond 90 degrees a refusal is allowed, since a latitude such as 97N is out of range
        // though DMS reads it.
        ASSERT_TRUE(reading.ok() || std::fabs(expected) > 90) << text << ": " << reading.error;
        if (reading.ok()) {
            // Bits are compared because -0.0 == 0.0 holds for doubles: "0W" is negated to -0.0,
            // and a plain comparison would miss a lost sign.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(reading.value), std::bit_cast<std::uint64_t>(expected))
                << text << ": " << reading.value << " against " << expected;
        }
    }
}

}  // namespace
}  // namespace zenola::field
