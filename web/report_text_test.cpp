/*
 * Checks the conversion on plain text, on bytes above 0x7F and on a form feed.
 */
#include "web/report_text.h"

#include <gtest/gtest.h>

namespace zenola::web {
namespace {

TEST(ReportText, PcCharactersBecomeUtf8AndLineEndsStay) {
    EXPECT_EQ(report_text("AZ 180.5\r\n"), "AZ 180.5\r\n");
    EXPECT_EQ(report_text("\xf8\xcd\xba"), "°═║");
    EXPECT_EQ(report_text("page 1\f"), "page 1\f");
}

}  // namespace
}  // namespace zenola::web
