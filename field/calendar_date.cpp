/*
 * Turns YYYY-MM-DD text into a calendar day and back, and a day into a fractional year. Reading
 * checks the shape first, then the digits, then whether the day exists, so the conversion to
 * numbers never meets a stray character.
 */
#include "field/calendar_date.h"

#include <cstdio>

namespace zenola::field {
namespace {

// True for an empty text too; the caller has already fixed the lengths.
bool digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Needs digits only. At most four are passed, so the value stays within 9999.
int number(std::string_view text) {
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

std::optional<std::chrono::year_month_day> read_date(std::string_view text) {
    // The size is tested first, which makes the indexing and the substr calls after it valid.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !digits(text.substr(0, 4)) ||
        !digits(text.substr(5, 2)) || !digits(text.substr(8, 2))) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(number(text.substr(0, 4))),
                                           std::chrono::month(static_cast<unsigned>(number(text.substr(5, 2)))),
                                           std::chrono::day(static_cast<unsigned>(number(text.substr(8, 2))))};
    // Catches well-formed text for a day that does not exist, such as 2027-02-29.
    if (!date.ok()) return std::nullopt;
    return date;
}

std::string date_text(std::chrono::year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()), unsigned(date.day()));
    return text;
}

double fractional_year(std::chrono::year_month_day date) {
    using std::chrono::sys_days;
    const auto year = date.year();
    const auto start = sys_days(year / std::chrono::January / 1);
    // Measuring to the next 1 January gives a divisor of 365 or 366, so leap years need no case of
    // their own.
    const auto next = sys_days((year + std::chrono::years(1)) / std::chrono::January / 1);
    return int(year) + double((sys_days(date) - start).count()) / double((next - start).count());
}

}  // namespace zenola::field
