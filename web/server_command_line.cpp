/*
 * Turns the argument list into an Options in one left-to-right pass, stopping at the first
 * argument it can't accept. Numeric options share one path: a range is picked by option name,
 * whole_number checks the text against it, and the result is stored. What depends on the whole
 * line, the two folders, is checked after the loop, so options may come in any order and a
 * repeated one keeps its last value. `error` is written only on failure.
 */
#include "web/server_command_line.h"

#include <charconv>

namespace zenola::web {
namespace {

// from_chars stops at the first character that doesn't fit, so "80x" yields 80 with `end` at the
// x; comparing `end` with the end of the text rejects it. A number too big for long comes back as
// an error code.
std::optional<long> whole_number(const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<Options> parse_command_line(const std::vector<std::string>& arguments, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool has_value = i + 1 < arguments.size();
        // Moves `i` on to the value, so the loop's own ++i then passes it and doesn't read it as
        // an option.
        auto value = [&]() -> std::string { return has_value ? arguments[++i] : std::string(); };
        if (argument == "--open") {
            options.open = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--port" || argument == "--sessions" || argument == "--reattach-seconds" ||
                   argument == "--programs" || argument == "--assets") {
            if (!has_value) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            const std::string text = value();
            if (argument == "--programs") {
                options.programs = text;
            } else if (argument == "--assets") {
                options.assets = text;
            } else {
                // A whole number within its range: the port, the cap, the wait for a tab.
                struct Range {
                    long low, high;
                    const char* what;
                };
                // Port 0 asks the system for any free port, as every server takes it.
                const Range range = argument == "--port"       ? Range{0, 65535, "a port number from 0 to 65535"}
                                    : argument == "--sessions" ? Range{1, 1000, "a number from 1 to 1000"}
                                                               : Range{1, 3600, "a number from 1 to 3600"};
                const auto number = whole_number(text, range.low, range.high);
                if (!number) {
                    error = argument + " takes " + range.what + ", not \"" + text + "\"";
                    return std::nullopt;
                }
                // The range check comes before these casts: 65536 would otherwise wrap to port 0.
                if (argument == "--port") options.port = static_cast<std::uint16_t>(*number);
                if (argument == "--sessions") options.sessions = static_cast<std::size_t>(*number);
                if (argument == "--reattach-seconds") options.reattach_seconds = static_cast<int>(*number);
            }
        } else {
            error = "unknown option \"" + argument + "\"";
            return std::nullopt;
        }
    }
    // --help lifts the need for folders. A folder given as an empty string counts as missing.
    if (!options.help && (options.programs.empty() || options.assets.empty())) {
        error = "--programs and --assets name the suite's folders (the zenola command gives them)";
        return std::nullopt;
    }
    return options;
}

}  // namespace zenola::web
