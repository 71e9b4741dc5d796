// The headers every response carries: the page may load only its own scripts and styles
// (xterm.js sets inline styles) and talk only to this server; it may not be framed; it
// sends no referrer; nothing is cached, since reports and the page's state are private.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace zenola::web {

inline constexpr std::string_view content_security_policy =
    "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; connect-src 'self'; "
    "img-src 'self' data: blob:; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 6> security_headers{{
    {"Content-Security-Policy", content_security_policy},
    {"X-Frame-Options", "DENY"},
    {"Referrer-Policy", "no-referrer"},
    {"Cache-Control", "no-store"},
    {"X-Content-Type-Options", "nosniff"},
    {"Cross-Origin-Opener-Policy", "same-origin"},
}};

}  // namespace zenola::web
