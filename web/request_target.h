// The path and query of a request's target, read strictly: values are used only when
// they consist of the few characters a token, a session id or a number is made of, so
// nothing needs decoding and nothing else gets through.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zenola::web {

struct RequestTarget {
    std::string_view path;
    std::string_view query;
    // The value of `name` in the query, when present exactly once and made only of
    // letters, digits, '-' and '_'.
    std::optional<std::string_view> value(std::string_view name) const;
};

RequestTarget split_target(std::string_view target);

// A session id as the server makes them: 32 lower-case hex digits.
bool is_session_id(std::string_view text);

}  // namespace zenola::web
