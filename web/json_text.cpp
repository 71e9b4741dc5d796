/*
 * Serializes through dump, whose default strict handler would throw on invalid UTF-8.
 */
#include "web/json_text.h"

namespace zenola::web {

std::string json_text(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace zenola::web
