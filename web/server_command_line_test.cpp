/*
 * Runs parse_command_line on argument lists built in memory, checking defaults, accepted values
 * and refusals. Most cases go through with_folders, so that missing folders can't be the cause of
 * a failure.
 */
#include "web/server_command_line.h"

#include <gtest/gtest.h>

namespace zenola::web {
namespace {

std::vector<std::string> with_folders(std::vector<std::string> rest) {
    std::vector<std::string> all{"--programs", "/p", "--assets", "/a"};
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

TEST(CommandLine, Defaults) {
    std::string error;
    const auto options = parse_command_line(with_folders({}), error);
    // Ends the test here on failure, before the empty optional is dereferenced below.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->sessions, 16u);
    EXPECT_EQ(options->reattach_seconds, 30);
    EXPECT_FALSE(options->open);
}

TEST(CommandLine, Options) {
    std::string error;
    const auto options = parse_command_line(with_folders({"--port", "8080", "--open", "--sessions", "50"}), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 8080);
    EXPECT_TRUE(options->open);
    EXPECT_EQ(options->sessions, 50u);
}

TEST(CommandLine, PortZeroIsAnyFreePort) {
    std::string error;
    const auto options = parse_command_line(with_folders({"--port", "0"}), error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->port, 0);
}

TEST(CommandLine, BadValuesAreNamed) {
    // Values just outside a range (65536, 0 sessions), trailing text, an option with its value
    // missing at the end of the line, and an unknown option.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--port", "-1"}, {"--port", "65536"}, {"--port", "80x"}, {"--port"}, {"--sessions", "0"},
             {"--sessions", "-1"}, {"--reattach-seconds", "0"}, {"--listen", "0.0.0.0"}}) {
        std::string error;
        EXPECT_FALSE(parse_command_line(with_folders(arguments), error)) << arguments[0];
        // Each refusal must quote the option at fault, whichever branch wrote the message.
        EXPECT_NE(error.find(arguments[0]), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(parse_command_line({"--port", "8080"}, error));  // the folders are needed
}

}  // namespace
}  // namespace zenola::web
