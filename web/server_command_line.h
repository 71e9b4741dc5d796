// The server's command line: what `zenola --web` passes on, checked before anything starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zenola::web {

struct Options {
    std::string programs;         // --programs DIR (given by the zenola command)
    std::string assets;           // --assets DIR (given by the zenola command)
    std::uint16_t port = 0;       // --port N, 0 to 65535 (default, and 0: a free port the system picks)
    bool open = false;            // --open: hand the address to xdg-open
    std::size_t sessions = 16;    // --sessions N, 1 to 1000
    int reattach_seconds = 30;    // --reattach-seconds N, 1 to 3600
    bool help = false;
};

// The options, or nothing with the reason in `error`.
std::optional<Options> parse_command_line(const std::vector<std::string>& arguments, std::string& error);

// What --help prints (web/server_usage.txt, which web/start prints too).
extern const char* const usage;

}  // namespace zenola::web
