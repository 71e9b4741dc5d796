// The number operations on a scripted machine: what printing a number writes on the
// screen, and the fatal error report that ends a program whose arithmetic fails.
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "console/control/number_operations.h"

#include "console/control/fatal_error.h"
#include "console/control/scripted_session.h"
#include "console/control/text.h"
#include "console/screen/screen.h"

namespace zenola {
namespace {

using Numbers = testing::ScriptedSession;

TEST_F(Numbers, PrintNumberKeepsTheWholeTextOnOneLine) {
    clear_screen();
    print_number(12.5L);
    print_number(-5);
    EXPECT_EQ(row(1), " 12.5 -5");
    EXPECT_EQ(machine().cursor.column, 10);

    // " 12.5 " takes six columns: from column 75 it ends in column 80; from 76 it
    // starts on the next row.
    locate(3, 75);
    print_number(12.5L);
    EXPECT_EQ(row(3), std::string(74, ' ') + " 12.5");
    locate(5, 76);
    print_number(12.5L);
    EXPECT_EQ(row(5), "");
    EXPECT_EQ(row(6), " 12.5");
}

TEST_F(Numbers, NumberStringDropsOnlyTheTrailingBlank) {
    EXPECT_EQ(number_string(5), " 5");
    EXPECT_EQ(number_string(-0.25L), "-.25");
    EXPECT_EQ(number_string(0), " 0");
    EXPECT_EQ(number_string(static_cast<Single>(0.05L)), " 5.000000074505806E-002");
}

TEST_F(Numbers, LookAngleTextsAreTheFirstSevenCharactersOfTheFreeFormat) {
    // The value is cut, not rounded, after the sign place and six more characters.
    const struct {
        Extended angle;
        const char* text;
    } cases[] = {
        {236.35118L, " 236.35"}, {25.598719L, " 25.598"}, {219.00252L, " 219.00"}, {-3.7374794L, "-3.7374"},
        {0.944383L, " .94438"},  {179.99995L, " 179.99"}, {180, " 180"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(left_string(number_string(store(c.angle)), 7), c.text) << static_cast<double>(c.angle);
    }
}

TEST_F(Numbers, PrintUsingWritesThePieceAsOneText) {
    clear_screen();
    print_text("THE FOCAL LENGTH FOR YOUR DISH IS ");
    print_using("###.## INCHES", 12.5L);
    EXPECT_EQ(row(1), "THE FOCAL LENGTH FOR YOUR DISH IS  12.50 INCHES");
    locate(3, 70);
    print_using("###.## INCHES", 1562.5L);
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "%1562.5  INCHES");
    EXPECT_EQ(picture_text("###.## CUBIC FEET", 1000), "%1000  CUBIC FEET");
}

TEST_F(Numbers, StoreAndFloor) {
    EXPECT_EQ(store(2.1L), 2.0999999046325684f);
    EXPECT_EQ(store(value_of("1E-50")), 0.0f);
    EXPECT_EQ(floor_int(7.9L), 7);
    EXPECT_EQ(floor_int(-7.9L), -7);
    EXPECT_EQ(floor_int(static_cast<Single>(86399.99L)), 86399);
    EXPECT_EQ(floor_int(0.4L), 0);
    EXPECT_EQ(round_to_integer(32767.4L), 32767);
}

// A case of a failing statement: the statement, the error it must report, and the place
// number of the operation that finds it (the report's pgm-ctr).
struct FailingStatement {
    const char* name;
    std::function<void()> statement;
    int error;
    int place;
};

volatile Extended zero = 0;  // kept out of the compiler's reach, so the division happens
volatile Extended huge = 1e4000L;

const FailingStatement failing_statements[] = {
    {"store beyond a single", [] { store(value_of("1E39")); }, 6, 210},
    {"store of -1E39", [] { store(value_of("-1E39")); }, 6, 210},
    {"store of an extended overflow", [] { store(huge * huge); }, 6, 210},
    {"store after a plain division by zero", [] { store(1 / zero); }, 11, 210},
    {"store of not a number", [] { store(std::sqrt(-1 - zero)); }, 5, 210},
    {"divide by zero", [] { divide(1, zero); }, 11, 220},
    {"divide zero by zero", [] { divide(0, zero); }, 11, 220},
    {"round_to_integer of 40000", [] { round_to_integer(40000); }, 6, 260},
    {"round_to_integer of -32768.6", [] { round_to_integer(-32768.6L); }, 6, 260},
    {"power with a fraction exponent", [] { power(-8, 0.5L); }, 5, 270},
    {"power of zero to -1", [] { power(0, -1); }, 11, 270},
    {"left_string with -1", [] { left_string("ABC", -1); }, 5, 320},
    {"char_string of 256", [] { char_string(256); }, 5, 310},
    {"char_string of -1", [] { char_string(-1); }, 5, 310},
    {"print_number of infinity", [] { print_number(huge * huge); }, 6, 240},
    {"number_string of not a number", [] { number_string(std::numeric_limits<Extended>::quiet_NaN()); }, 6, 250},
    {"print_using with \"!\"", [] { print_using("!###", 1); }, 13, 290},
    {"print_using with 256 characters", [] { print_using(std::string(256, '#'), 1); }, 5, 290},
    {"print_using without a field", [] { print_using("INCHES", 1); }, 5, 290},
    {"picture_text of infinity", [] { picture_text("###.##", huge * huge); }, 6, 280},
};

TEST_F(Numbers, FailuresEndTheProgramWithTheErrorReport) {
    GTEST_FLAG_SET(death_test_style, "fast");  // the child writes into the machine shared with us
    for (const auto& c : failing_statements) {
        clear_screen();
        print_text("BEFORE");
        EXPECT_EXIT(c.statement(), ::testing::ExitedWithCode(fatal_error_status), "") << c.name;
        EXPECT_EQ(row(1), "BEFORE") << c.name;
        EXPECT_EQ(row(2), "Error " + std::to_string(c.error) + "  at pgm-ctr: " + std::to_string(c.place)) << c.name;
    }
}

}  // namespace
}  // namespace zenola
