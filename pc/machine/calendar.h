// Calendar arithmetic on naive local times (seconds since 1970-01-01 00:00:00 as a wall
// clock shows them, with no time zone or daylight saving), used for the virtual clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zenola::pc {

struct CivilTime {
    int year, month, day, hour, minute, second;
};

std::int64_t seconds_from_civil(const CivilTime& t);
CivilTime civil_from_seconds(std::int64_t seconds);

// "YYYY-MM-DD HH:MM:SS", checked field by field.
std::optional<std::int64_t> parse_clock_setting(std::string_view text);

std::int64_t host_local_seconds();     // the host's wall clock now, naive local
std::int64_t monotonic_nanoseconds();  // CLOCK_MONOTONIC, shared by every process

}  // namespace zenola::pc
