/*
 * Turns one line of text into a JSON frame for either the start or the stop of a tone. Numbers are
 * taken off the front of the line one by one, and a line with a missing, malformed or left-over
 * part gives nullopt.
 */
#include "web/tone_event.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "pc/machine/clock.h"
#include "web/json_text.h"

namespace zenola::web {
namespace {

constexpr double speaker_clock_hz = 1193182.0;

std::optional<std::uint64_t> number(std::string_view& rest) {
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // A minus sign, a letter or a value too big for 64 bits ends here; rest then keeps its place
    // at the bad text.
    if (error != std::errc() || end == rest.data()) return std::nullopt;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return value;
}

// A number to `decimals` places, as the page reads it: the double nearest to that decimal.
double rounded(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return std::strtod(text, nullptr);
}

double seconds(std::uint64_t fine_ticks) { return rounded(static_cast<double>(fine_ticks) * pc::fine_tick_seconds, 9); }

}  // namespace

std::optional<std::string> tone_event_json(std::string_view line) {
    if (line.substr(0, 5) == "stop ") {
        line.remove_prefix(5);
        const auto at = number(line);
        if (!at || !line.empty()) return std::nullopt;
        return json_text({{"stop", seconds(*at)}});
    }
    // Each call shortens line, so these three must stay in this order.
    const auto at = number(line);
    const auto divisor = number(line);
    const auto length = number(line);
    // A trailing blank also leaves line non-empty and drops it. The zero check must come before
    // the division below.
    if (!at || !divisor || !length || !line.empty() || *divisor == 0 || *divisor > 65535) return std::nullopt;
    // Divisor 5966 gives 1193182 / 5966 = 199.996983 Hz.
    const double hz = rounded(speaker_clock_hz / static_cast<double>(*divisor), 6);
    return json_text({{"start", seconds(*at)}, {"hz", hz}, {"length", seconds(*length)}});
}

}  // namespace zenola::web
