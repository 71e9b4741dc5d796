/*
 * Builds, compares, cuts and measures byte strings, with the codes and counts held as Integer16.
 */
#include "console/control/text.h"

#include <algorithm>

#include "console/control/fatal_error.h"

namespace zenola {

std::string char_string(Integer16 code) {
    if (code < 0 || code > 255) fatal_error(error::illegal_function_call, ErrorPlace::char_string);
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int compare_strings(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t at = 0; at < common; ++at) {
        // Where plain char is signed, codes from 128 up would otherwise sort below the letters.
        const auto left = static_cast<unsigned char>(a[at]);
        const auto right = static_cast<unsigned char>(b[at]);
        if (left != right) return left < right ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::string left_string(std::string_view s, Integer16 n) {
    // A negative n turned into size_t would be huge, and substr would return the whole string.
    if (n < 0) fatal_error(error::illegal_function_call, ErrorPlace::left_string);
    return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

Integer16 string_length(std::string_view s) {
    // Strings of the programs hold at most 32767 characters.
    return static_cast<Integer16>(std::min<std::size_t>(s.size(), 32767));
}

}  // namespace zenola
