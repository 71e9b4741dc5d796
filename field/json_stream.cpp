#include "field/json_stream.h"

namespace zenola::field {

std::string json_text(const Json& value) {
    // Strict: text that is not UTF-8 throws rather than being written; the catalogues refuse
    // such names before anything is written.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

Json site_json(const Site& site) {
    return {{"latitude", site.latitude}, {"longitude", site.longitude}, {"height", site.height}};
}

void JsonStream::begin(const Json& head, std::string_view array) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : head.items()) {
        text += first ? "" : ",\n ";
        text += json_text(Json(key)) + ": " + json_text(value);
        first = false;
    }
    text += (first ? "" : ",\n ") + json_text(Json(std::string(array))) + ": [";
    out_.write(text);
}

void JsonStream::element(const Json& value) {
    out_.write((first_ ? "\n  " : ",\n  ") + json_text(value));
    first_ = false;
}

void JsonStream::end() { out_.write(first_ ? "]}\n" : "\n ]}\n"); }

}  // namespace zenola::field
