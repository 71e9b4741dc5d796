/*
 * Turns one typed line into a signed single, or nothing when the line must be asked again.
 * site_answer trims blanks, takes off at most one hemisphere letter, requires the rest to be a
 * number to its last character, applies the letter's sign, then rounds and checks the range.
 * Nothing is kept between calls.
 */
#include "satellite/site_answer.h"

#include <cmath>

#include "console/numbers/arithmetic.h"

namespace zenola::satellite {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::string_view without_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The pair of hemisphere letters a question takes, the positive one first; none for the
// minutes and seconds.
struct Letters {
    char positive = 0, negative = 0;
    // The test on positive keeps a zero character from matching the empty pair of minutes and
    // seconds.
    bool holds(char c) const { return positive != 0 && (upper(c) == positive || upper(c) == negative); }
};

Letters letters_of(SiteQuestion question) {
    switch (question) {
        case SiteQuestion::latitude_degrees: return {'N', 'S'};
        case SiteQuestion::longitude_degrees: return {'W', 'E'};
        case SiteQuestion::declination: return {'E', 'W'};
        case SiteQuestion::minutes:
        case SiteQuestion::seconds: break;
    }
    return {};
}

bool within_range(Single value, SiteQuestion question) {
    switch (question) {
        case SiteQuestion::latitude_degrees:
        case SiteQuestion::longitude_degrees: return std::fabs(value) <= coordinate_limit(question);
        case SiteQuestion::declination: return std::fabs(value) <= 180;
        case SiteQuestion::minutes:
        // Minus zero passes here, since -0 >= 0 holds.
        case SiteQuestion::seconds: return value >= 0 && value < 60;
    }
    return false;
}

}  // namespace

std::optional<Single> site_answer(std::string_view line, SiteQuestion question) {
    std::string_view number = without_blanks(line);
    const Letters letters = letters_of(question);
    char letter = 0;
    // A letter before the number is looked for first: "E12" is 12 east, while "12E" has
    // the letter after, where an exponent would otherwise begin.
    if (!number.empty() && letters.holds(number.front())) {
        letter = upper(number.front());
        number = without_blanks(number.substr(1));
    } else if (!number.empty() && letters.holds(number.back())) {
        letter = upper(number.back());
        number = without_blanks(number.substr(0, number.size() - 1));
    }
    const NumberAtStart read = number_at_start(number);
    // A letter alone leaves an empty number and is refused here, so number.front() below has a
    // character to read.
    if (read.length == 0 || read.length != number.size()) return std::nullopt;
    Extended value = read.value;
    if (letter != 0) {
        // The letter gives the sign: "-33S" could mean either hemisphere.
        if (number.front() == '+' || number.front() == '-' || value < 0) return std::nullopt;
        // Negating zero keeps the hemisphere: "0S" becomes -0, whose sign bit add_minutes and
        // add_seconds read.
        if (letter == letters.negative) value = -value;
    }
    const Checked<Single> stored = single_of(value, ArithmeticFault::none);
    // The range is tested on the rounded single: 59.9999999 seconds round to 60 and are refused.
    if (!stored.ok() || !within_range(stored.value(), question)) return std::nullopt;
    return stored.value();
}

double coordinate_limit(SiteQuestion degrees_question) {
    return degrees_question == SiteQuestion::latitude_degrees ? 90 : 360;
}

bool within_coordinate_limit(Single degrees, Single minutes, Single seconds, double limit) {
    // Only the degrees carry a sign, so -89 degrees 30 minutes counts as 89.5.
    return std::fabs(double(degrees)) + double(minutes) / 60 + double(seconds) / 3600 <= limit;
}

}  // namespace zenola::satellite
