// The pure rules of the scan tables: a table's file name, a position's merged name, and
// where the default catalogue's tables are missing, the one failure that names them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/chosen_catalogue.h"
#include "field/scan_tables.h"

namespace zenola::field {
namespace {

// The longitude's sign comes from the letter: W gives a negative value. The satellite's name must
// come back exactly as written, since tidying belongs to merged_name.
TEST(TableFileName, EndsInItsOrbitalPosition) {
    struct Case {
        const char* file;
        const char* satellite;
        double longitude;
    };
    // Among these are a name with hyphens of its own, both separators, a position without a point,
    // and the limits 0 and 180.
    for (const auto& c : {Case{"Astra-19.2E", "Astra", 19.2}, Case{"Intelsat-10-02-1.0W", "Intelsat-10-02", -1},
                          Case{"Eutelsat5_5.0W", "Eutelsat5", -5}, Case{"EutelsatW2-16E", "EutelsatW2", 16},
                          Case{"Thor-0.0E", "Thor", 0}, Case{"Far-180.0W", "Far", -180}}) {
        const auto name = read_table_file_name(c.file);
        ASSERT_TRUE(name.has_value()) << c.file;
        EXPECT_EQ(name->satellite, c.satellite) << c.file;
        EXPECT_DOUBLE_EQ(name->longitude, c.longitude) << c.file;
    }
    // Each is refused for its own reason: no hemisphere letter, a wrong one, no name, no
    // separator, a point without a digit on either side, two points, or more than 180 degrees.
    for (const char* file : {"Astra", "Astra-19.2", "Astra-19.2N", "-19.2E", "Astra19.2E", "Astra-.2E", "Astra-19.E",
                             "Astra-1.9.2E", "Astra-180.5E", "README"}) {
        EXPECT_FALSE(read_table_file_name(file).has_value()) << file;
    }
}

// The cases together cover the added position, shared words, repeats in other spellings, the
// dropped _C and several families.
TEST(MergedName, MakesOneReadableNameOfAPositionsTables) {
    struct Case {
        std::vector<std::string> tables;
        double longitude;
        const char* name;
    };
    for (const auto& c : {
             Case{{"Astra"}, 19.2, "Astra 19.2E"},
             Case{{"Astra", "Astra-1KR", "Astra-1L", "Astra-1M", "Astra-1N"}, 19.2, "Astra 1KR/1L/1M/1N"},
             Case{{"Eutelsat5"}, -5, "Eutelsat 5"},
             Case{{"Galaxy-17", "Galaxy17", "Galaxy17_C"}, -91, "Galaxy 17"},
             Case{{"Intelsat-10-02", "Intelsat-1002", "Thor"}, -1, "Intelsat 10-02 & Thor"},
             Case{{"G-Sat-15", "G-Sat-17", "Insat3A_C", "Insat4B_C"}, 93.5, "G Sat 15/17 & Insat 3A/4B"},
             Case{{"AMC5"}, -79, "AMC5"},
         }) {
        EXPECT_EQ(merged_name(c.tables, c.longitude), c.name);
    }
}

// The folder does not exist and no band is chosen, so making the catalogue must throw.
TEST(DefaultCatalogue, WithoutTheTablesFailsNamingThePackageAndTheFolder) {
    CatalogueOptions options;
    options.system_tables = "/nonexistent/dvb/dvb-s";
    try {
        ChosenCatalogue catalogue(options);
        // Without this the test would pass when nothing is thrown.
        FAIL() << "a catalogue was made without tables";
    } catch (const CommandError& error) {
        EXPECT_EQ(error.status, exit_failed);
        EXPECT_EQ(std::string(error.what()),
                  "no DVB-S scan tables in /nonexistent/dvb/dvb-s (No such file or directory): install the package "
                  "dtv-scan-tables, which keeps them there, or choose the suite's own catalogue with --band c|ku|both "
                  "or your own with --satellites FILE");
    }
    // Given the suite's catalogue instead, the tables are not needed.
    options.band = Band::ku;
    EXPECT_NO_THROW(ChosenCatalogue{options});
}

}  // namespace
}  // namespace zenola::field
