// The zone a table's times are given in and whose days make the period: an IANA zone of the
// system's tzdata (/usr/share/zoneinfo), named plainly (Europe/London), or the system's own.
//
// GCC 12's C++ library has no time-zone database (std::chrono::locate_zone), so the C
// library's is used: the zone's file is made the process's TZ (as ":/usr/share/zoneinfo/
// NAME", the exact file that was checked, so that no TZDIR or leftover TZ changes it) and
// times are turned with localtime_r. The process is single-threaded and sets TZ once,
// before any time is turned, so nothing else sees it change.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "field/sun_direction.h"

namespace zenola::sun {

using field::UtcSeconds;

// Why a text is not a plain zone name (empty when it is one): ASCII letters, digits and
// "_+-." in parts joined by single slashes, no part beginning with a dot (no "." or ".."),
// nothing absolute, and not under right/ (those zones count leap seconds in their clock,
// which POSIX time does not).
std::string zone_name_fault(std::string_view name);

struct LocalTime {
    std::chrono::year_month_day day;
    int hour = 0, minute = 0, second = 0;
    std::string abbreviation;  // as the zone writes it: GMT, BST, AEDT, -03
};

class LocalTimeZone {
public:
    // The zone of that name; nothing, with `fault` set, when it is not a plain name or not a
    // zone file of the system's tzdata.
    static std::optional<LocalTimeZone> named(const std::string& name, std::string& fault);

    // The system's zone: TZ when it names one (fault set when it names none), else the zone
    // /etc/localtime links to (or /etc/timezone names, or /etc/localtime itself when it is
    // a copy), else UTC, as the C library does.
    static std::optional<LocalTimeZone> system(std::string& fault);

    const std::string& name() const { return name_; }

    // Makes this zone the one times are turned in; before any of the calls below.
    void use() const;

    // The first second of a local day (the day may begin later than midnight, or last 23 or
    // 25 hours, where the clocks change).
    UtcSeconds day_start(std::chrono::year_month_day day) const;

    // The local day and clock time of an instant, to the nearest second.
    LocalTime local(UtcSeconds instant) const;

private:
    LocalTimeZone(std::string name, std::string file) : name_(std::move(name)), file_(std::move(file)) {}
    std::string name_;
    std::string file_;
};

}  // namespace zenola::sun
