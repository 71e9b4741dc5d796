#include "web/tone_event.h"

#include <gtest/gtest.h>

namespace zenola::web {
namespace {

TEST(ToneEvent, LinesOfTheChannelAsSeconds) {
    // Divisor 5966 is the start tone of about 200 Hz; 32 fine ticks are one clock tick of 65536/1193182 s.
    EXPECT_EQ(tone_event_json("64 5966 32"),
              "{\"start\":0.109850802,\"hz\":199.996983,\"length\":0.054925401}");
    EXPECT_EQ(tone_event_json("stop 32"), "{\"stop\":0.054925401}");
}

TEST(ToneEvent, AnythingElseIsDropped) {
    for (const char* line : {"", "64 5966", "64 0 32", "64 70000 32", "stop", "stop x", "64 5966 32 1", "a b c",
                             "-1 5966 32"}) {
        EXPECT_FALSE(tone_event_json(line).has_value()) << line;
    }
}

}  // namespace
}  // namespace zenola::web
