/*
 * Pins the bytes of the frames by comparing with literals instead of FrameType values, so
 * renumbering a type used here fails a test. Each reader is given messages it must take and near
 * misses it must refuse, many at the edges of length or number range. The tests share no state.
 */
#include "web/frame.h"

#include <gtest/gtest.h>

namespace zenola::web {
namespace {

TEST(Frame, TypeByteThenPayload) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\x01ab"
    // would be a single escape.
    EXPECT_EQ(frame(FrameType::terminal, "ab"), std::string("\x01" "ab"));
    EXPECT_EQ(frame(FrameType::event, ""), std::string("\x04"));
}

TEST(Frame, KeysFromThePage) {
    EXPECT_EQ(keys_of(std::string("\x02" "1")), "1");
    EXPECT_EQ(keys_of(std::string("\x02" "\x1bOP")), "\x1bOP");
    // 4096 bytes in all: the type byte and 4095 of keys.
    const std::string largest = "\x02" + std::string(client_message_limit - 1, 'x');
    EXPECT_EQ(keys_of(largest)->size(), client_message_limit - 1);
}

TEST(Frame, MalformedMessagesAreRefused) {
    for (const std::string& message : {
             // The two messages of another type have a valid length, so only the type check can
             // refuse them; the rest fail on length, at 0, 1 and 4097 bytes.
             std::string(),                                            // empty
             std::string("\x02"),                                      // a type and nothing
             std::string("\x01" "x"),                                  // a server's type
             std::string("\x07" "x"),                                  // no type at all
             std::string("\x02") + std::string(client_message_limit, 'x'),  // one byte over
         }) {
        EXPECT_FALSE(keys_of(message).has_value()) << message.size();
    }
}

TEST(Frame, TheWordThatThePageIsGoing) {
    EXPECT_TRUE(is_leaving(std::string("\x05")));
    for (const std::string& message : {std::string(), std::string("\x05" "x"), std::string("\x02")}) {
        EXPECT_FALSE(is_leaving(message)) << message.size();
    }
}

TEST(Frame, TheWordThatAReportCameInWhole) {
    struct Case {
        std::string message;
        std::optional<ReceivedReport> received;
    };
    // The third message is exactly 32 bytes, the longest accepted, with both numbers at their
    // type's maximum; one more in either overflows. "1  10" is split at its first space, so the
    // size would begin with a space and is refused.
    const Case cases[] = {
        {"\x06" "1 2514", ReceivedReport{1, 2514}},
        {"\x06" "12 0", ReceivedReport{12, 0}},
        {"\x06" "2147483647 18446744073709551615", ReceivedReport{2147483647, 18446744073709551615ull}},
        {"\x06" "0 10", std::nullopt},           // there is no report 0
        {"\x06" "01 10", std::nullopt},          // one number, one spelling
        {"\x06" "-1 10", std::nullopt},
        {"\x06" "+1 10", std::nullopt},
        {"\x06" "1  10", std::nullopt},
        {"\x06" "1 10 ", std::nullopt},
        {"\x06" "1 0x10", std::nullopt},
        {"\x06" "1", std::nullopt},
        {"\x06" "2147483648 1", std::nullopt},   // beyond any report's number
        {"\x06" "1 18446744073709551616", std::nullopt},
        {"\x02" "1 10", std::nullopt},           // keys
        {"\x06", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(received_of(c.message), c.received) << c.message.substr(1);
}

}  // namespace
}  // namespace zenola::web
