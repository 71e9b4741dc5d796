/*
 * Quotes text for JSON in a single pass, escaping only quotes, backslashes and control bytes.
 */
#include "web/json_text.h"

#include <cstdio>

namespace zenola::web {

std::string json_quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        // Unsigned, since with a signed char UTF-8 bytes would compare below 0x20.
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (code < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", code);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace zenola::web
