/*
 * Checks that date reading accepts only existing days in the exact form, that a date is written
 * with its zeros, and that fractional years follow the length of the year.
 */
#include <gtest/gtest.h>

#include "field/calendar_date.h"

namespace zenola::field {
namespace {

using namespace std::chrono;

TEST(Date, IsExactlyADayThatExists) {
    EXPECT_EQ(read_date("2026-12-26"), year_month_day(2026y / December / 26));
    EXPECT_EQ(read_date("2028-02-29"), year_month_day(2028y / February / 29));
    // The first four have the right shape but no such day; the rest break the shape or the digits.
    for (const char* text : {"2027-02-29", "2026-13-01", "2026-00-10", "2026-12-32", "2026-1-05", "26-12-2026",
                             "2026/12/26", "2026-12-26 ", "", "today", "2026-12-2x"}) {
        EXPECT_FALSE(read_date(text).has_value()) << text;
    }
    EXPECT_EQ(date_text(2025y / January / 1), "2025-01-01");
}

TEST(FractionalYear, CountsTheDaysGoneAtTheDaysStart) {
    EXPECT_DOUBLE_EQ(fractional_year(2025y / January / 1), 2025.0);
    EXPECT_DOUBLE_EQ(fractional_year(2027y / July / 2), 2027 + 182.0 / 365);
    // A leap year's last day has 365 of 366 days behind it, so the result stays below 2029.
    EXPECT_DOUBLE_EQ(fractional_year(2028y / December / 31), 2028 + 365.0 / 366);
    EXPECT_DOUBLE_EQ(fractional_year(2030y / January / 1), 2030.0);
}

}  // namespace
}  // namespace zenola::field
