/*
 * Pins what the catalogue parsers return and how their refusals are worded, along with the suite's
 * own list and the text form of a longitude. The functions are called directly on literal lines,
 * and the table-driven tests print the line that failed. Apart from one check of a prefix,
 * refusals are compared whole, so new wording in a parser has to be matched here.
 */
#include <gtest/gtest.h>

#include "field/csv_catalogue.h"
#include "field/satellite.h"
#include "field/suite_catalogue.h"

namespace zenola::field {
namespace {

TEST(BuiltInCatalogue, IsTheToolsC_ThenKuBandEastPositive) {
    const auto both = built_in_catalogue(Band::both);
    // Asserted, not just expected, because the fixed indexes below would run past a shorter list.
    // The 25 are 19 C-band and 6 Ku-band satellites, so index 18 is the last of the first group
    // and 19 the first of the second.
    ASSERT_EQ(both.size(), 25u);
    EXPECT_EQ(both.front().name, "SPACENET 2");
    EXPECT_DOUBLE_EQ(both.front().longitude, -69);
    EXPECT_EQ(both[1].name, "SATCOM F2R");  // the tool's padding is one blank here
    EXPECT_EQ(both[18].name, "AURORA");
    EXPECT_EQ(both[19].name, "SATCOM K2");
    EXPECT_DOUBLE_EQ(both.back().longitude, -117.5);
    EXPECT_EQ(built_in_catalogue(Band::c).size(), 19u);
    const auto ku = built_in_catalogue(Band::ku);
    ASSERT_EQ(ku.size(), 6u);
    EXPECT_EQ(ku[2].name, "SB 4");
}

TEST(CatalogueFile, HeaderNamesTheColumnsInAnyOrderAndCase) {
    const CsvHeader plain = read_csv_header("name,longitude");
    EXPECT_EQ(plain.error, "");
    EXPECT_EQ(plain.columns.name, 0u);
    EXPECT_EQ(plain.columns.longitude, 1u);
    // The literal is split after the byte-order mark because B and a are hexadecimal digits and
    // would be read as part of the \xBF escape. The line also covers blanks round a name, a quoted
    // name and a trailing carriage return; Band is unknown, yet still counts as a field.
    const CsvHeader spreadsheet = read_csv_header("\xEF\xBB\xBF" "Band, Longitude ,\"Name\"\r");
    EXPECT_EQ(spreadsheet.error, "");
    EXPECT_EQ(spreadsheet.columns.longitude, 1u);
    EXPECT_EQ(spreadsheet.columns.name, 2u);
    EXPECT_EQ(spreadsheet.columns.count, 3u);
    EXPECT_EQ(read_csv_header("satellite,position").error, "the header must name the columns name,longitude");
}

TEST(CatalogueFile, RowsTakeAnyLongitudeFormAndQuotedNames) {
    // Name in column 0, longitude in column 1, two fields to a row and no offset column.
    const CsvColumns columns{0, 1, 2, std::nullopt};
    struct Row {
        const char* line;
        const char* name;
        double longitude;
    };
    // West comes out negative, so 97W is -97, and a bare 160 is taken as degrees east. The quoted
    // rows show a comma kept within a name and doubled quotes made single.
    for (const auto& row : {Row{"ASTRA 1KR,19.2E", "ASTRA 1KR", 19.2}, Row{"GALAXY 19,97W", "GALAXY 19", -97},
                            Row{"OPTUS D1,160", "OPTUS D1", 160}, Row{"\"EUTELSAT, HOT BIRD\",13E\r", "EUTELSAT, HOT BIRD", 13},
                            Row{"\"SAY \"\"HI\"\"\", -61.5", "SAY \"HI\"", -61.5}, Row{"T\xC3\x9CRKSAT 4A,42E", "T\xC3\x9CRKSAT 4A", 42}}) {
        const CsvRow read = read_csv_row(row.line, columns);
        ASSERT_EQ(read.error, "") << row.line;
        EXPECT_EQ(read.satellite.name, row.name);
        EXPECT_DOUBLE_EQ(read.satellite.longitude, row.longitude);
    }
}

TEST(CatalogueFile, RefusesABadRowSayingWhatIsWrong) {
    const CsvColumns columns{0, 1, 2, std::nullopt};
    struct Row {
        const char* line;
        const char* error;
    };
    // Bytes are counted from 1, so the fault after AST is at byte 4. The last two rows fail at
    // different stages: the bad byte is caught in the check of the raw line and the message quotes
    // that line, while a tab passes there and is refused in the name, which alone is quoted.
    for (const auto& row : {Row{"ASTRA,19.2N", "longitude \"19.2N\" has an N/S letter; it is east (E) or west (W)"},
                            Row{"ASTRA,190E", "longitude \"190E\" is beyond 180 degrees"},
                            Row{"ASTRA", "1 field where the header has 2"},
                            Row{"ASTRA,19.2E,KU", "3 fields where the header has 2"},
                            Row{",19.2E", "the name is empty"},
                            Row{"\"ASTRA,19.2E", "a quoted field has no closing quote"},
                            Row{"AST\xFFRA,19.2E", "a byte that is not UTF-8 text at byte 4: \"AST\\xffRA,19.2E\""},
                            Row{"AST\tRA,19.2E", "the name holds a control character (U+0009) at byte 4: \"AST\\x09RA\""}}) {
        EXPECT_EQ(read_csv_row(row.line, columns).error, row.error) << row.line;
    }
}

TEST(SatelliteOption, IsALongitudeWithAnOptionalName) {
    const CsvRow named = read_satellite_option("28.2E=ASTRA 2");
    EXPECT_EQ(named.error, "");
    EXPECT_EQ(named.satellite.name, "ASTRA 2");
    EXPECT_DOUBLE_EQ(named.satellite.longitude, 28.2);
    // Without an = the longitude's own text becomes the name, here 97W for -97. An = with nothing
    // after it is refused instead of falling back to that.
    const CsvRow unnamed = read_satellite_option("-97");
    EXPECT_EQ(unnamed.satellite.name, "97W");
    EXPECT_EQ(read_satellite_option("28.2E=").error, "the name is empty");
    EXPECT_TRUE(read_satellite_option("xyz").error.starts_with("longitude \"xyz\" is not a longitude"));
}

TEST(LongitudeText, IsWrittenWithItsLetter) {
    EXPECT_EQ(longitude_text(19.2), "19.2E");
    EXPECT_EQ(longitude_text(-97), "97W");
    EXPECT_EQ(longitude_text(0), "0");
    EXPECT_EQ(longitude_text(0.0001), "0.0001E");  // never an exponent in a name
    EXPECT_EQ(longitude_text(-117.5, 1), "117.5W");
}

}  // namespace
}  // namespace zenola::field
