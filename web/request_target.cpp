/*
 * Splits a request target at its first question mark and looks up query values without decoding
 * them. The results are views into the caller's text, which must outlive them.
 */
#include "web/request_target.h"

#include <algorithm>

namespace zenola::web {
namespace {

bool plain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

RequestTarget split_target(std::string_view target) {
    const auto mark = target.find('?');
    if (mark == std::string_view::npos) return {target, {}};
    return {target.substr(0, mark), target.substr(mark + 1)};
}

// Walks every pair even after a match, so that a repeat is noticed: "r=1&r=2" gives nothing for r.
// A name without "=" is skipped, and "r=" gives an empty value, not a missing one.
std::optional<std::string_view> RequestTarget::value(std::string_view name) const {
    std::optional<std::string_view> found;
    std::string_view rest = query;
    while (!rest.empty()) {
        const auto end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // The first "=" ends the name; a second stays in the value and fails the check below.
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos || pair.substr(0, equals) != name) continue;
        if (found) return std::nullopt;  // twice: which one counts is not ours to guess
        found = pair.substr(equals + 1);
    }
    if (found && !std::all_of(found->begin(), found->end(), plain)) return std::nullopt;
    return found;
}

bool is_session_id(std::string_view text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace zenola::web
