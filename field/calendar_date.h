// A day of the Gregorian calendar as the command takes it (YYYY-MM-DD) and as the magnetic
// model takes it (a fractional year). Free of I/O.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace zenola::field {

// Exactly YYYY-MM-DD, a day that exists; nothing otherwise.
std::optional<std::chrono::year_month_day> read_date(std::string_view text);

std::string date_text(std::chrono::year_month_day date);

// The year and the part of it gone at the day's start: 2025-01-01 is 2025.0, 2027-07-02 is
// 2027 + 182/365.
double fractional_year(std::chrono::year_month_day date);

}  // namespace zenola::field
