// A field command's arguments: the options it takes, each read by a function of its own as
// it comes, and the positions between them (a negative number is a position, not an
// option). What every field command shares is here too: the site, its height, days, and
// a choice among names. A wrong argument is refused (status 2) with a line naming it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "field/field_command.h"
#include "field/wgs84_look_angles.h"

namespace zenola::field {

class OptionTable {
public:
    // `command` as the user types it ("zenola angles"), for the messages.
    explicit OptionTable(std::string command) : command_(std::move(command)) {}

    // An option with a value, given as --name VALUE or --name=VALUE.
    void value(std::string name, std::function<void(const std::string& value)> take);
    // An option without one.
    void flag(std::string name, std::function<void()> take);

    // Reads the arguments (argv without the program's name) in order, calling each
    // option's function, and returns the positions; after `--` every argument is one.
    // --help and -h are taken everywhere and only noted.
    std::vector<std::string> read(const std::vector<std::string>& arguments);
    bool help() const { return help_; }
    const std::string& command() const { return command_; }

private:
    struct Option {
        std::string name;
        bool takes_value;
        std::function<void(const std::string&)> take;
    };
    const Option* find(std::string_view name) const;

    std::string command_;
    std::vector<Option> options_;
    bool help_ = false;
};

// The site from the positions: exactly LAT LON (the height stays as it is).
void read_site(const std::vector<std::string>& positions, const std::string& command, Site& site);

// --height METRES: above the ellipsoid, into `site`.
void add_height_option(OptionTable& table, Site& site);

// A plain number for an option: NAME: "TEXT" is not a number of UNIT.
double number_option(std::string_view name, std::string_view text, std::string_view unit);

// A day for an option, exactly YYYY-MM-DD.
std::chrono::year_month_day date_option(std::string_view name, std::string_view text);

// One of the names of `choices`: NAME: "TEXT" is not one of A, B, C (in alphabetical order).
template <typename Value>
Value choice_option(std::string_view name, std::string_view text,
                    const std::vector<std::pair<std::string, Value>>& choices);

// The text in double quotes, as messages show what a user gave: cut short and with control
// characters escaped (shown_text of untrusted_text.h).
std::string quoted(std::string_view text);

// The names of the choices for a refusal, alphabetically, comma-separated.
std::string choice_names(std::vector<std::string> names);

template <typename Value>
Value choice_option(std::string_view name, std::string_view text,
                    const std::vector<std::pair<std::string, Value>>& choices) {
    std::vector<std::string> names;
    for (const auto& [choice, value] : choices) {
        if (choice == text) return value;
        names.push_back(choice);
    }
    refuse(std::string(name) + ": " + quoted(text) + " is not one of " + choice_names(std::move(names)));
}

}  // namespace zenola::field
