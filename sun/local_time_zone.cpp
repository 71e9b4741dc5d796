/*
 * Finds a compiled zone file, from a given name or from the system's own settings, and converts
 * between instants and local time through the C library. A name is checked before it is joined to
 * the zoneinfo directory, and a zone keeps its name and its file. Conversions follow whichever
 * zone the process has set, not the object's own file, so use() must come before day_start or
 * local, and again after another zone's use().
 */
#include "sun/local_time_zone.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace zenola::sun {
namespace {

using namespace std::chrono;

constexpr const char* zoneinfo = "/usr/share/zoneinfo";

bool name_character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
           c == '-' || c == '.';
}

// A regular file (links followed) that begins as every compiled zone file does.
bool zone_file(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    // A file shorter than four bytes fails the read and is refused too.
    return file.read(magic, 4) && std::string_view(magic, 4) == "TZif";
}

// Rounds down, where a plain cast would go towards zero: -0.5 belongs to second -1, not 0.
std::time_t whole_seconds(UtcSeconds instant) { return static_cast<std::time_t>(std::floor(instant)); }

// std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
year_month_day day_of(const std::tm& parts) {
    return year_month_day{year{parts.tm_year + 1900}, month{static_cast<unsigned>(parts.tm_mon + 1)},
                          day{static_cast<unsigned>(parts.tm_mday)}};
}

std::tm local_parts(std::time_t seconds) {
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

}  // namespace

// The result is the end of a sentence that named() begins with the quoted name; "" means the name
// is well formed, not that such a zone exists.
std::string zone_name_fault(std::string_view name) {
    if (name.empty()) return "is empty";
    if (name.size() > 64) return "is too long for a zone name";
    if (name.front() == '/') return "is a path, not a zone name";
    std::size_t part_start = 0;
    // Runs one step past the end so that the last part is checked like those before a slash:
    // "Europe/" is refused for its empty last part.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/') {
            if (i == part_start) return "has an empty part";
            // This also keeps ".." from leading out of the zoneinfo directory.
            if (name[part_start] == '.') return "has a part beginning with a dot";
            part_start = i + 1;
        } else if (!name_character(name[i])) {
            return "has a character no zone name has";
        }
    }
    if (name.substr(0, 6) == "right/") return "counts leap seconds in its clock; give the zone without right/";
    return "";
}

std::optional<LocalTimeZone> LocalTimeZone::named(const std::string& name, std::string& fault) {
    fault = zone_name_fault(name);
    if (fault.empty()) {
        const std::string file = std::string(zoneinfo) + "/" + name;
        if (zone_file(file)) return LocalTimeZone(name, file);
        fault = std::string("is not a zone of the system's tzdata (") + zoneinfo + ")";
    }
    fault = "\"" + name + "\" " + fault;
    return std::nullopt;
}

// The first source that gives a zone wins. A TZ that is set but unusable is an error, while an
// unusable link or /etc/timezone only passes the search on.
std::optional<LocalTimeZone> LocalTimeZone::system(std::string& fault) {
    if (const char* tz = std::getenv("TZ"); tz != nullptr && *tz != '\0') {
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        auto zone = named(name, fault);
        if (!zone) fault = "the environment's TZ: " + fault + "; give the zone with --tz";
        return zone;
    }
    // Debian links /etc/localtime into the tzdata; /etc/timezone names the zone too.
    char target[4096];
    const ssize_t length = ::readlink("/etc/localtime", target, sizeof target - 1);
    if (length > 0) {
        const std::string path(target, static_cast<std::size_t>(length));
        const auto at = path.find("zoneinfo/");
        // Skips the 9 characters of "zoneinfo/": "/usr/share/zoneinfo/Europe/Paris" gives
        // "Europe/Paris".
        if (at != std::string::npos) {
            if (auto zone = named(path.substr(at + 9), fault)) return zone;
        }
    }
    std::ifstream names("/etc/timezone");
    std::string name;
    if (names && std::getline(names, name) && !name.empty()) {
        if (auto zone = named(name, fault)) return zone;
    }
    // A copy of a zone's file rather than a link: it is used as it is, named by its path.
    if (zone_file("/etc/localtime")) {
        // Drops the complaint a refused name above may have left.
        fault.clear();
        return LocalTimeZone("/etc/localtime", "/etc/localtime");
    }
    return named("UTC", fault);  // no /etc/localtime: the C library's own default
}

// Changes TZ for the whole process. tzset is called because localtime_r need not look at TZ again
// by itself.
void LocalTimeZone::use() const {
    ::setenv("TZ", (":" + file_).c_str(), 1);
    ::tzset();
}

UtcSeconds LocalTimeZone::day_start(year_month_day day) const {
    // Every zone's offset is within 15 hours of UTC: the day begins between these two.
    const auto midnight_utc = static_cast<std::time_t>(sys_days(day).time_since_epoch().count()) * 86400;
    std::time_t before = midnight_utc - 15 * 3600, after = midnight_utc + 15 * 3600;
    // Halves the span, keeping `before` on an earlier local date and `after` on `day` or later,
    // until they are one second apart. This also works where the clocks skip midnight: the day
    // then starts at its first existing second.
    while (after - before > 1) {
        const std::time_t middle = before + (after - before) / 2;
        (day_of(local_parts(middle)) < day ? before : after) = middle;
    }
    return static_cast<UtcSeconds>(after);
}

LocalTime LocalTimeZone::local(UtcSeconds instant) const {
    // Rounds to the nearest second before splitting, so 12:59:59.6 becomes 13:00:00 and the date
    // can roll over with it.
    const std::tm parts = local_parts(whole_seconds(std::round(instant)));
    return {day_of(parts), parts.tm_hour, parts.tm_min, parts.tm_sec, parts.tm_zone ? parts.tm_zone : ""};
}

}  // namespace zenola::sun
