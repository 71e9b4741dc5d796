#include "console/numbers/picture_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "console/numbers/error_number.h"

namespace zenola {
namespace {

struct Pictured {
    const char* format;
    Extended value;
    const char* text;
};

// The piece of the first number, or the error it raises.
std::string piece(std::string_view format, Extended x) {
    PictureFormat picture(format);
    const auto text = picture.next_piece(x);
    if (!text.ok()) return "error " + std::to_string(text.error());
    return text.value();
}

// Values as the programs hold them: stored into a single first.
Extended single(Extended x) { return static_cast<Single>(x); }

void expect_pieces(std::initializer_list<Pictured> cases) {
    for (const auto& c : cases) {
        EXPECT_EQ(piece(c.format, c.value), c.text) << "[" << c.format << "] " << static_cast<double>(c.value);
    }
}

TEST(PictureFormat, FieldOfThreeAndTwoDigits) {
    expect_pieces({
        {"###.##", 0, "  0.00"},
        {"###.##", 12.5L, " 12.50"},
        {"###.##", 0.5L, "  0.50"},
        {"###.##", -1.5L, " -1.50"},
        {"###.##", single(123.456L), "123.46"},
        {"###.##", single(-12.345L), "-12.35"},
        {"###.##", -0.0L, "  0.00"},
        {"#.##", -0.5L, "-.50"},   // the zero before the point gives way to the sign
        {"#.##", -1.5L, "%-1.5 "},  // a digit does not
    });
}

TEST(PictureFormat, RoundsHalfUpOnTheDigitsOfTheFreeFormat) {
    expect_pieces({
        {"###.##", single(999.995L), "999.99"},  // the single is 999.9949951171875
        {"###.##", single(99.995L), "100.00"},   // carries through every digit
        {"###.##", 0.125L, "  0.13"},
        {"###.##", single(1.005L), "  1.00"},
        {"###.##", single(2.675L), "  2.67"},   // the single is 2.674999952316284
        {"###.##", single(0.05L), "  0.05"},
        {"###.##", single(0.005L), "  0.00"},   // the single is a little below 0.005
        {"###.##", single(0.006L), "  0.01"},   // rounds up into a digit it did not have
        {"###.##", single(-0.001L), " -0.00"},  // a negative value keeps its sign
        {"###.##", 0.0005L, "  0.00"},         // the first dropped digit is a zero
        {"###.##", 9.995L, " 10.00"},
        {"#.##########", single(0.1L), "0.1000000015"},
    });
}

TEST(PictureFormat, OverflowShowsPercentAndTheFreeFormat) {
    expect_pieces({
        {"###.##", 1000, "%1000 "},
        {"###.##", single(999.996L), "%999.9959716796875 "},  // rounds up to four digits
        {"###.##", single(-123.45L), "%-123.4499969482422 "},  // digits and sign too wide
        {"###.##", single(-99.999L), "%-99.99900054931641 "},
        {"###.##", single(1e20L), "%1.000000020040877E+020 "},
        {".##", 5, "%5 "},  // no integer position at all
        {"###.## CUBIC FEET", 1000, "%1000  CUBIC FEET"},
        {"SIZE ###.## IN", 1000, "SIZE %1000  IN"},
    });
}

TEST(PictureFormat, LiteralTextAroundTheField) {
    expect_pieces({
        {"###.## INCHES", 12.5L, " 12.50 INCHES"},
        {"###.## DEGREES  ", 40, " 40.00 DEGREES  "},
        {"LENGTH ###.##", 5, "LENGTH   5.00"},
        {"_#_!## X_", 5, "#! 5 X_"},  // "_" makes the next character literal; a last "_" shows itself
        {"A. ##", 5, "A.  5"},         // a point without "#" after it is literal text
        {"## ##", 5, " 5 "},           // the piece stops where the next field begins
        {".##", 0.5L, ".50"},          // no integer position: no zero before the point
        {"##.", 5, "  5"},             // the point shows only with fraction digits
    });
}

TEST(PictureFormat, ValuesShownInExponentFormByTheFreeFormat) {
    expect_pieces({
        {"#.####", 0.0625L, "0.0625"},
        {"###.##", 1e-40L, "  0.00"},   // an exponent below -36 counts as 0, sign and all
        {"###.##", -1e-40L, "  0.00"},
        {"##################.", 1e17L, " 100000000000000000"},
        {"#################", 1e17L, "%1E+017 "},
    });
    // Digits far right of the point come from the exponent: 5E-035 rounds up into the
    // 34th fraction place, 4E-035 does not.
    const std::string field = "#." + std::string(34, '#');
    EXPECT_EQ(piece(field, 5e-35L), "0." + std::string(33, '0') + "1");
    EXPECT_EQ(piece(field, 4e-35L), "0." + std::string(34, '0'));
}

TEST(PictureFormat, FieldOptions) {
    expect_pieces({
        {"+##.##", 5, " +5.00"},
        {"+##.##", -5, " -5.00"},
        {"+##.##", 0, " +0.00"},
        {"##.##-", 5, " 5.00 "},
        {"##.##-", -5, " 5.00-"},
        {"##.##+", 5, " 5.00+"},
        {"**#.##", 5, "**5.00"},
        {"**#.##", -5, "*-5.00"},
        {"$$#.##", 5, " $5.00"},
        {"$$#.##", 0.5L, " $0.50"},
        {"##,###", 12345, "12,345"},
        {"##,###", 123456, "%123456 "},
        {"#,###.#", 1234.5L, "1,234.5"},
        {"##.##^^^^", 12345, " 1.23E+04"},
        {"##.##^^^^", -0.00012345L, "-1.23E-04"},
        {"##.##^^^^", 0, " 0.00E+00"},
        {"##.##^^^^", 9.999L, " 1.00E+01"},
        {"#.##^^^", 1e20L, "%1E+020 "},  // one exponent digit is too few
        {"+.##^^^^", 5, "+.50E+01"},
    });
}

TEST(PictureFormat, FurtherNumbersReuseTheFormatFromItsStart) {
    PictureFormat picture("X## Y##");
    EXPECT_EQ(picture.next_piece(1).value(), "X 1 Y");
    EXPECT_EQ(picture.next_piece(2).value(), " 2");
    EXPECT_EQ(picture.next_piece(3).value(), "X 3 Y");
}

TEST(PictureFormat, Errors) {
    const auto illegal = "error " + std::to_string(error::illegal_function_call);
    const auto mismatch = "error " + std::to_string(error::type_mismatch);
    const auto overflow = "error " + std::to_string(error::overflow);
    EXPECT_EQ(piece(std::string(255, '#'), 1), std::string(254, ' ') + "1");
    EXPECT_EQ(piece(std::string(256, '#'), 1), illegal);
    EXPECT_EQ(piece("###.##" + std::string(250, ' '), 1), illegal);
    for (const char* format : {"", "INCHES", "A. B", "- ##", "#+#", "+##+", "^^^", "##^^", "#.#*", "+", ".", "$", "$.", "+$-"}) {
        EXPECT_EQ(piece(format, 1), illegal) << "[" << format << "]";
    }
    for (const char* format : {"!##", "&##", "\\##", "## INCHES!", "A ! ##"}) {
        EXPECT_EQ(piece(format, 1), mismatch) << "[" << format << "]";
    }
    EXPECT_EQ(piece("_!_&_\\##", 1), "!&\\ 1");
    EXPECT_EQ(piece("###.##", std::numeric_limits<Extended>::infinity()), overflow);
    EXPECT_EQ(piece("###.##", std::numeric_limits<Extended>::quiet_NaN()), overflow);
}

}  // namespace
}  // namespace zenola
