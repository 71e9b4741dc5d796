/*
 * Pins down what the query reader accepts and refuses, and the exact form of a session id.
 */
#include "web/request_target.h"

#include <gtest/gtest.h>

namespace zenola::web {
namespace {

TEST(RequestTarget, PathAndPlainValues) {
    const RequestTarget t = split_target("/session?k=Ab-_9&s=0123abcd");
    EXPECT_EQ(t.path, "/session");
    EXPECT_EQ(t.value("k"), "Ab-_9");
    EXPECT_EQ(t.value("s"), "0123abcd");
    EXPECT_FALSE(t.value("r").has_value());
    EXPECT_EQ(split_target("/").path, "/");
    EXPECT_EQ(split_target("/?").query, "");
}

// Each target fails for a character outside the plain set, except the one that gives r twice.
TEST(RequestTarget, ValuesThatCouldCarryAnythingAreRefused) {
    for (const char* target : {"/report?r=1%202", "/report?r=1;rm", "/report?r=../x", "/report?r=1&r=2",
                               "/report?r=a b", "/report?r=$(id)"}) {
        EXPECT_FALSE(split_target(target).value("r").has_value()) << target;
    }
    // An empty value is present, so callers must reject it themselves where they need content.
    EXPECT_EQ(split_target("/report?r=").value("r"), "");
    // The whole name must match: xr is not taken for r, nor counted as its duplicate.
    EXPECT_EQ(split_target("/report?xr=1&r=2").value("r"), "2");
}

TEST(RequestTarget, SessionIds) {
    EXPECT_TRUE(is_session_id("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(is_session_id("0123456789ABCDEF0123456789abcdef"));
    // One digit short, at 31.
    EXPECT_FALSE(is_session_id("0123456789abcdef0123456789abcde"));
    EXPECT_FALSE(is_session_id(""));
}

}  // namespace
}  // namespace zenola::web
