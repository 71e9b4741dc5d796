/*
 * Checks the length and alphabet of fresh tokens, the exact-match rule and the parsing of the
 * Authorization header.
 */
#include "web/access_token.h"

#include <gtest/gtest.h>

#include <set>

namespace zenola::web {
namespace {

TEST(AccessToken, FreshAndUrlSafe) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string token = new_access_token();
        EXPECT_EQ(token.size(), 43u);
        EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        // A repeated token would leave the set smaller than the 50 draws.
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 50u);
    EXPECT_EQ(random_hex(16).size(), 32u);
}

TEST(AccessToken, MatchesOnlyItselfAndFailsClosed) {
    const std::string token = new_access_token();
    std::string last_differs = token;
    // The replacement depends on the character already there, so the copy differs from the token
    // whatever was drawn.
    last_differs.back() = last_differs.back() == 'A' ? 'B' : 'A';
    std::string first_differs = token;
    first_differs.front() = first_differs.front() == 'A' ? 'B' : 'A';
    EXPECT_TRUE(token_matches(token, token));
    EXPECT_FALSE(token_matches(token, last_differs));
    EXPECT_FALSE(token_matches(token, first_differs));
    // One character short here and one too many in the next line: both are refused on length
    // alone.
    EXPECT_FALSE(token_matches(token, token.substr(0, 42)));
    EXPECT_FALSE(token_matches(token, token + "A"));
    EXPECT_FALSE(token_matches(token, ""));
    EXPECT_FALSE(token_matches("", ""));  // no token set: nothing gets in
}

TEST(AccessToken, BearerHeader) {
    EXPECT_EQ(bearer_token("Bearer abc-_1"), "abc-_1");
    // The prefix is compared with case, so a small b yields an empty view.
    EXPECT_EQ(bearer_token("bearer abc"), "");
    EXPECT_EQ(bearer_token("Basic abc"), "");
    EXPECT_EQ(bearer_token(""), "");
}

}  // namespace
}  // namespace zenola::web
