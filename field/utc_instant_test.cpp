/*
 * Pins the rounding of the three text forms against the rounding down of utc_day. Each instant in
 * the table goes through all three forms, so one row can show them rounding differently.
 */
#include "field/utc_instant.h"

#include <gtest/gtest.h>

namespace zenola::field {
namespace {

using namespace std::chrono;

TEST(UtcInstant, TextsRoundToTheirUnit) {
    struct Case {
        UtcSeconds instant;
        const char* seconds;
        const char* milliseconds;
        const char* basic;
    };
    // In the second row .4996 s rounds down to second 10 but up to .500 in milliseconds.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z", "1970-01-01T00:00:00.000Z", "19700101T000000Z"},
        {1803982090.4996, "2027-03-02T10:08:10Z", "2027-03-02T10:08:10.500Z", "20270302T100810Z"},
        // A carry through every unit into the next year.
        {1830297599.9996, "2028-01-01T00:00:00Z", "2028-01-01T00:00:00.000Z", "20280101T000000Z"},
        {951782400 + 43200.25, "2000-02-29T12:00:00Z", "2000-02-29T12:00:00.250Z", "20000229T120000Z"},
        {4133980799.0, "2100-12-31T23:59:59Z", "2100-12-31T23:59:59.000Z", "21001231T235959Z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utc_text(c.instant), c.seconds);
        EXPECT_EQ(utc_text_milliseconds(c.instant), c.milliseconds);
        EXPECT_EQ(utc_basic_text(c.instant), c.basic);
    }
}

TEST(UtcInstant, DaysAndTheirStarts) {
    // The type is written std::chrono::day because the variable's own name already hides it here.
    const year_month_day day{year{2027}, month{3}, std::chrono::day{2}};
    EXPECT_EQ(utc_day_start(day), 1803945600);
    EXPECT_EQ(utc_day(1803945600), day);
    EXPECT_EQ(utc_day(1803945600 + 86399.9), day);
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(utc_day(1803945600 - 0.001), (year_month_day{year{2027}, month{3}, std::chrono::day{1}}));
}

}  // namespace
}  // namespace zenola::field
