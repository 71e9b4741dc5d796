// An instant (seconds since 1970-01-01T00:00:00Z, POSIX-counted) as the field commands
// write it: ISO 8601 in UTC with a Z, to the second or to the millisecond, and the day it
// falls on. Free of I/O.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "field/sun_direction.h"

namespace zenola::field {

// 2027-03-02T10:08:10Z, rounded to the nearest second.
std::string utc_text(UtcSeconds instant);

// 2027-03-02T10:08:10.123Z, rounded to the nearest millisecond.
std::string utc_text_milliseconds(UtcSeconds instant);

// 20270302T100810Z, to the nearest second, as calendars write a UTC time.
std::string utc_basic_text(UtcSeconds instant);

// 0 h UTC of a day.
UtcSeconds utc_day_start(std::chrono::year_month_day day);

// The UTC day of an instant.
std::chrono::year_month_day utc_day(UtcSeconds instant);

}  // namespace zenola::field
