/*
 * Sorts a command's arguments into options and positions and turns their texts into values. A
 * command first registers its options, then calls read, which runs each option's function as it
 * meets it and returns the positions for read_site. Anything wrong goes to refuse, and the code
 * after such a call relies on it not returning.
 */
#include "field/option_table.h"

#include <algorithm>

#include "field/calendar_date.h"
#include "field/position.h"
#include "field/untrusted_text.h"

namespace zenola::field {
namespace {

// A text beginning with a minus is a position when a digit or point follows it.
bool looks_like_option(const std::string& argument) {
    // A lone "-" is a position, and so are "-33.87" and "-.5"; "-x" and "--" go on to the option
    // branch.
    if (argument.size() < 2 || argument[0] != '-') return false;
    const char next = argument[1];
    return !(next == '.' || (next >= '0' && next <= '9'));
}

}  // namespace

std::string quoted(std::string_view text) { return shown_text(text); }

std::string choice_names(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

void OptionTable::value(std::string name, std::function<void(const std::string& value)> take) {
    options_.push_back({std::move(name), true, std::move(take)});
}

void OptionTable::flag(std::string name, std::function<void()> take) {
    // The wrapper drops the empty text read passes, so flags and valued options share one function
    // type.
    options_.push_back({std::move(name), false, [take = std::move(take)](const std::string&) { take(); }});
}

const OptionTable::Option* OptionTable::find(std::string_view name) const {
    // The first match wins: a name registered twice keeps its earlier function.
    for (const auto& option : options_) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

std::vector<std::string> OptionTable::read(const std::vector<std::string>& arguments) {
    std::vector<std::string> positions;
    bool options_ended = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (options_ended || !looks_like_option(argument)) {
            positions.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            // Reading goes on after this, so a later wrong option is still refused. The caller
            // should ask help() before read_site, which refuses an empty list of positions.
            help_ = true;
            continue;
        }
        const auto equals = argument.find('=');
        // Without "=" this is the whole argument. The split is at the first one, so "--name=a=b"
        // gives the value "a=b".
        const std::string name = argument.substr(0, equals);
        const Option* option = find(name);
        if (!option) {
            const std::string shown = shown_text(name);  // cut and escaped, shown without its quotes
            refuse("unknown option " + shown.substr(1, shown.size() - 2) + " (" + command_ + " --help lists them)");
        }
        std::string value;
        if (!option->takes_value) {
            if (equals != std::string::npos) refuse(name + " takes no value");
        } else if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, so "--height -12" works, and the
            // step of i keeps it from being read again.
            value = arguments[++i];
        } else {
            refuse(name + " needs a value");
        }
        option->take(value);
    }
    return positions;
}

void read_site(const std::vector<std::string>& positions, const std::string& command, Site& site) {
    if (positions.size() < 2) {
        refuse(positions.empty() ? "the site's latitude and longitude are missing (" + command + " LAT LON)"
                                 : "longitude: missing (" + command + " LAT LON)");
    }
    if (positions.size() > 2) refuse("unexpected argument " + quoted(positions[2]) + " after the latitude and longitude");
    const Reading latitude = read_latitude(positions[0]);
    if (!latitude.ok()) refuse("latitude: " + latitude.error);
    const Reading longitude = read_longitude(positions[1]);
    if (!longitude.ok()) refuse("longitude: " + longitude.error);
    // Stored only once both texts have been read, so a refusal leaves the site untouched.
    site.latitude = latitude.value;
    site.longitude = longitude.value;
}

void add_height_option(OptionTable& table, Site& site) {
    // The site is held by reference and written when read meets the option, so it must outlive the
    // table's use.
    table.value("--height", [&site](const std::string& value) { site.height = number_option("--height", value, "metres"); });
}

double number_option(std::string_view name, std::string_view text, std::string_view unit) {
    const Reading reading = read_number(text, unit);
    if (!reading.ok()) refuse(std::string(name) + ": " + reading.error);
    return reading.value;
}

std::chrono::year_month_day date_option(std::string_view name, std::string_view text) {
    const auto date = read_date(text);
    if (!date) refuse(std::string(name) + ": " + quoted(text) + " is not a day written YYYY-MM-DD");
    return *date;
}

}  // namespace zenola::field
