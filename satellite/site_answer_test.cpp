/*
 * Checks the reading of typed site answers and the limit on a whole coordinate. Tables pair a
 * typed line and its question with the expected single, or with nothing for a refusal, and
 * expect_answers runs each table through site_answer. Values are compared exactly, sign of zero
 * included, because a minus zero carries the hemisphere. The last test calls the limit functions
 * directly with degrees, minutes and seconds. The tests share no state and can run in any order.
 */
#include "satellite/site_answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace zenola::satellite {
namespace {

using Q = SiteQuestion;

struct Case {
    // Becomes a string_view that ends at the first character 0, so a line holding that character
    // can't go in a table and needs a std::string with its length given.
    const char* line;
    SiteQuestion question;
    std::optional<Single> want;  // nothing: refused
};

void expect_answers(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const std::optional<Single> got = site_answer(c.line, c.question);
        // ASSERT leaves expect_answers at the first mismatch, so the rest of that table is not
        // run; it also guarantees that want holds a value wherever got does, which the comparisons
        // below rely on.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << "[" << c.line << "] question " << int(c.question);
        if (!got) continue;
        EXPECT_EQ(*got, *c.want) << "[" << c.line << "]";
        // EXPECT_EQ takes -0.0 and 0.0 as equal, so only this line tells "0S" from "0N". The
        // tables write -0.0f for the same reason: an integer -0 has no sign to keep.
        EXPECT_EQ(std::signbit(*got), std::signbit(*c.want)) << "[" << c.line << "]";
    }
}

// None of these lines starts or ends with a letter of its question's pair, so the trimmed text
// reaches number_at_start whole. E and D both mark an exponent, making "1E1" and "1d1" 10, and
// "&H1F" is hexadecimal, 1 * 16 + 15 = 31.
TEST(SiteAnswer, PlainNumbersReadAsTheLineInputReadsThem) {
    expect_answers({
        {"40", Q::latitude_degrees, 40},
        {"  -33.5  ", Q::latitude_degrees, -33.5f},
        {"+.5", Q::minutes, 0.5f},
        {"1E1", Q::seconds, 10},
        {"1d1", Q::seconds, 10},
        {"2.1", Q::declination, 2.1f},  // rounded to the single, as a store does
        {"-0", Q::latitude_degrees, -0.0f},
        {"-0", Q::minutes, -0.0f},       // no less than 0
        {"&H1F", Q::longitude_degrees, 31},
    });
}

// The same letter turns the sign one way or the other by question: "12.8E" is -12.8 as a longitude
// but 12.8 as a declination. In "1E2E" the front is a digit, so the last E is taken as the
// hemisphere; "1E2" is left, read as 100 and negated to -100.
TEST(SiteAnswer, HemisphereLettersGiveTheSign) {
    expect_answers({
        {"33S", Q::latitude_degrees, -33},
        {"33s", Q::latitude_degrees, -33},
        {"33 S", Q::latitude_degrees, -33},
        {"S33", Q::latitude_degrees, -33},
        {"s 33.5", Q::latitude_degrees, -33.5f},
        {"40N", Q::latitude_degrees, 40},
        {"n40", Q::latitude_degrees, 40},
        {"0S", Q::latitude_degrees, -0.0f},
        // Longitudes are west positive, as the catalogue's.
        {"151E", Q::longitude_degrees, -151},
        {"E151", Q::longitude_degrees, -151},
        {"12.8e", Q::longitude_degrees, -12.8f},
        {"90W", Q::longitude_degrees, 90},
        {" w 90 ", Q::longitude_degrees, 90},
        // The declination is east positive, as its prompt says.
        {"12.8E", Q::declination, 12.8f},
        {"E12.8", Q::declination, 12.8f},
        {"4W", Q::declination, -4},
        {"w 4", Q::declination, -4},
        // A letter before the number is taken first; after it the rest is the number.
        {"1E2E", Q::longitude_degrees, -100},
    });
}

// The lines fail at different steps. "S" has no number left once its letter is taken. "N33S" loses
// only the N, since one letter at most is removed, and "33S" is then not a number to its end;
// "151EE" fails likewise on its remaining E. "S-33" does read as a number, but is refused for
// having a sign beside the letter.
TEST(SiteAnswer, WhatCannotBeReadIsRefused) {
    expect_answers({
        {"", Q::latitude_degrees, std::nullopt},
        {"   ", Q::minutes, std::nullopt},
        {"abc", Q::latitude_degrees, std::nullopt},
        {"S", Q::latitude_degrees, std::nullopt},
        {"33X", Q::latitude_degrees, std::nullopt},
        {"33,52", Q::latitude_degrees, std::nullopt},  // the rest of the line is not ignored
        {"33 52", Q::latitude_degrees, std::nullopt},
        {"12 INCHES", Q::seconds, std::nullopt},
        {"33E", Q::latitude_degrees, std::nullopt},     // a letter of the other pair
        {"N33", Q::longitude_degrees, std::nullopt},
        {"12.8N", Q::declination, std::nullopt},
        {"30N", Q::minutes, std::nullopt},             // no letter on minutes or seconds
        {"15W", Q::seconds, std::nullopt},
        {"N33S", Q::latitude_degrees, std::nullopt},    // two letters
        {"151EE", Q::longitude_degrees, std::nullopt},
        {"-33S", Q::latitude_degrees, std::nullopt},    // a sign as well as a letter
        {"S-33", Q::latitude_degrees, std::nullopt},
        {"+12.8E", Q::declination, std::nullopt},
        {"&HFFFFN", Q::latitude_degrees, std::nullopt},  // -1 with a letter
        {"12E", Q::latitude_degrees, std::nullopt},     // an exponent without its digits
        {"1234567890123456789", Q::seconds, std::nullopt},
        {"1E400", Q::latitude_degrees, std::nullopt},
        {"33\x01", Q::latitude_degrees, std::nullopt},  // a control key typed
    });
    // An extended key is kept in the line as the character 0.
    EXPECT_FALSE(site_answer(std::string("33\0", 3), Q::latitude_degrees).has_value());
}

// A single ends near 3.4E38, so 1E39 is refused on narrowing, before any range is looked at. The
// other lines sit on or just past each limit: 90, 360 and 180 are accepted themselves with either
// sign, while 60 minutes or seconds is already too many.
TEST(SiteAnswer, NumbersBeyondASingleOrTheQuestionsRangeAreRefused) {
    expect_answers({
        {"1E39", Q::latitude_degrees, std::nullopt},
        {"-1E39", Q::minutes, std::nullopt},
        {"1E39E", Q::declination, std::nullopt},
        {"90", Q::latitude_degrees, 90},
        {"90S", Q::latitude_degrees, -90},
        {"90.001", Q::latitude_degrees, std::nullopt},
        {"95", Q::latitude_degrees, std::nullopt},
        {"-90.5", Q::latitude_degrees, std::nullopt},
        {"360", Q::longitude_degrees, 360},
        {"360E", Q::longitude_degrees, -360},
        {"360.5", Q::longitude_degrees, std::nullopt},
        {"400W", Q::longitude_degrees, std::nullopt},
        {"59.99", Q::minutes, 59.99f},
        {"60", Q::minutes, std::nullopt},
        {"75", Q::minutes, std::nullopt},
        {"-1", Q::minutes, std::nullopt},
        {"-0.5", Q::seconds, std::nullopt},
        {"60", Q::seconds, std::nullopt},
        {"180", Q::declination, 180},
        {"180W", Q::declination, -180},
        {"181", Q::declination, std::nullopt},
        {"-180.5", Q::declination, std::nullopt},
    });
}

TEST(SiteAnswer, MinutesAndSecondsStayWithinTheCoordinatesLimit) {
    const double latitude = coordinate_limit(Q::latitude_degrees);
    const double longitude = coordinate_limit(Q::longitude_degrees);
    EXPECT_EQ(latitude, 90);
    EXPECT_EQ(longitude, 360);
    EXPECT_TRUE(within_coordinate_limit(90, 0, 0, latitude));
    EXPECT_TRUE(within_coordinate_limit(-90, 0, 0, latitude));
    // 90 + 30 / 60 is 90.5, although 90 and 30 are each accepted as answers on their own.
    EXPECT_FALSE(within_coordinate_limit(90, 30, 0, latitude));
    EXPECT_FALSE(within_coordinate_limit(-90, 0, 1, latitude));
    // 89 + 59 / 60 + 59.99 / 3600 is about 89.999997, just inside the limit.
    EXPECT_TRUE(within_coordinate_limit(89, 59, 59.99f, latitude));
    EXPECT_TRUE(within_coordinate_limit(360, 0, 0, longitude));
    // The size counts, not the sign: 360 + 1 / 60 is about 360.017, over the limit to the east as
    // it would be to the west.
    EXPECT_FALSE(within_coordinate_limit(-360, 1, 0, longitude));
    EXPECT_TRUE(within_coordinate_limit(359, 59, 0, longitude));
}

}  // namespace
}  // namespace zenola::satellite
