/*
 * Turns seconds since 1970 into UTC text and calendar days, and a day back into seconds. The texts
 * are rounded once to their unit by parts_of and then laid out by text_of. utc_day rounds down
 * instead, so the two can differ just before midnight: 86399.9 falls on 1970-01-01, but utc_text
 * gives 1970-01-02T00:00:00Z.
 */
#include "field/utc_instant.h"

#include <cmath>
#include <cstdio>

namespace zenola::field {
namespace {

using namespace std::chrono;

struct Parts {
    year_month_day day;
    int hour, minute, second, millisecond;
};

// The instant in whole units of 1 / `per_second` seconds, nearest, split into its parts.
Parts parts_of(UtcSeconds instant, std::int64_t per_second) {
    // Rounding comes before splitting so that a carry reaches every part: 59.9996 s becomes 60000
    // ms, shown as 00:01:00.000 and not as second 60.
    const auto units = static_cast<std::int64_t>(std::llround(instant * static_cast<double>(per_second)));
    const std::int64_t per_day = 86400 * per_second;
    std::int64_t days = units / per_day, within = units % per_day;
    // Integer division truncates toward zero, so an instant before 1970 needs a day borrowed: -1 s
    // gives day 0 and -1, then day -1 and 86399, which is 23:59:59.
    if (within < 0) within += per_day, days -= 1;
    const std::int64_t seconds = within / per_second;
    return {year_month_day(sys_days(std::chrono::days(days))), static_cast<int>(seconds / 3600),
            static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
            static_cast<int>((within % per_second) * (1000 / per_second))};
}

// The form must match the arguments: an int year, unsigned month and day, then three ints, or four
// with milliseconds.
std::string text_of(const Parts& p, const char* form, bool milliseconds) {
    char text[48];
    if (milliseconds) {
        std::snprintf(text, sizeof text, form, static_cast<int>(p.day.year()), static_cast<unsigned>(p.day.month()),
                      static_cast<unsigned>(p.day.day()), p.hour, p.minute, p.second, p.millisecond);
    } else {
        std::snprintf(text, sizeof text, form, static_cast<int>(p.day.year()), static_cast<unsigned>(p.day.month()),
                      static_cast<unsigned>(p.day.day()), p.hour, p.minute, p.second);
    }
    return text;
}

}  // namespace

std::string utc_text(UtcSeconds instant) { return text_of(parts_of(instant, 1), "%04d-%02u-%02uT%02d:%02d:%02dZ", false); }

std::string utc_text_milliseconds(UtcSeconds instant) {
    return text_of(parts_of(instant, 1000), "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", true);
}

std::string utc_basic_text(UtcSeconds instant) { return text_of(parts_of(instant, 1), "%04d%02u%02uT%02d%02d%02dZ", false); }

UtcSeconds utc_day_start(year_month_day day) {
    return static_cast<double>(sys_days(day).time_since_epoch().count()) * 86400;
}

// The floor keeps instants before 1970 on their own day: -0.5 s gives day -1, where a bare cast
// would give day 0.
year_month_day utc_day(UtcSeconds instant) {
    return year_month_day(sys_days(std::chrono::days(static_cast<std::int64_t>(std::floor(instant / 86400)))));
}

}  // namespace zenola::field
