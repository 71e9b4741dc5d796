/*
 * Converts between civil times and seconds since 1970, checks a written clock setting and reads
 * the host's clocks. A parsed setting and the host's local time both go through
 * seconds_from_civil, so they share one scale, which civil_from_seconds turns back into a date.
 * The monotonic reading has a zero of its own and must not be mixed with them.
 */
#include "pc/machine/calendar.h"

#include <charconv>
#include <chrono>
#include <ctime>

namespace zenola::pc {
namespace {

namespace chrono = std::chrono;

constexpr std::int64_t seconds_per_day = 86400;

// The proleptic Gregorian date of a civil time; ok() says whether that day exists.
chrono::year_month_day date_of(const CivilTime& t) {
    return {chrono::year{t.year}, chrono::month{static_cast<unsigned>(t.month)},
            chrono::day{static_cast<unsigned>(t.day)}};
}

}  // namespace

std::int64_t seconds_from_civil(const CivilTime& t) {
    // The month must be 1 to 12 here. 1970-01-02 01:00:00 gives 1 * 86400 + 3600 = 90000.
    const std::int64_t days = chrono::sys_days{date_of(t)}.time_since_epoch().count();
    return days * seconds_per_day + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime civil_from_seconds(std::int64_t seconds) {
    const chrono::sys_seconds time{chrono::seconds{seconds}};
    const chrono::sys_days day = chrono::floor<chrono::days>(time);  // toward the past, before 1970 too
    const chrono::year_month_day date{day};
    // Because the day was floored, the remainder is never negative: -1 gives 1969-12-31 23:59:59.
    const chrono::hh_mm_ss clock{time - day};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count())};
}

std::optional<std::int64_t> parse_clock_setting(std::string_view text) {
    // Positions of the separators in "YYYY-MM-DD HH:MM:SS".
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    // from_chars alone would accept a minus sign and stop quietly at a letter, so every character
    // is first checked to be a digit. A bad field gives -1, which the range checks below refuse.
    auto field = [&](std::size_t at, std::size_t length) -> int {
        int value = -1;
        for (std::size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
        }
        std::from_chars(text.data() + at, text.data() + at + length, value);
        return value;
    };
    CivilTime t{field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2), field(17, 2)};
    // The last day depends on month and year, so ok() decides it: 2023-02-29 is refused,
    // 2024-02-29 accepted.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || !date_of(t).ok() || t.hour < 0 || t.hour > 23 ||
        t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
        return std::nullopt;
    }
    return seconds_from_civil(t);
}

std::int64_t host_local_seconds() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 89 and 2 mean March 1989.
    return seconds_from_civil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                               local.tm_min, local.tm_sec});
}

std::int64_t monotonic_nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before multiplying, so the product is worked out in 64 bits whatever the size of
    // time_t.
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace zenola::pc
