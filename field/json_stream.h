// A field command's JSON document, written as it goes: the object's members first, then one
// array whose elements come one at a time, so that a catalogue of any length streams
// through in constant memory. Values are nlohmann::ordered_json (members keep the order
// they are given in); every number is written as the double it is.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "field/output_buffer.h"
#include "field/wgs84_look_angles.h"

namespace zenola::field {

using Json = nlohmann::ordered_json;

class JsonStream {
public:
    explicit JsonStream(OutputBuffer& out) : out_(out) {}

    // Writes `{`, each member of `head` (an object), then `"array": [`.
    void begin(const Json& head, std::string_view array);
    void element(const Json& value);
    // Writes the array's and the object's ends.
    void end();

private:
    OutputBuffer& out_;
    bool first_ = true;
};

// The site as every report's head gives it: {"latitude", "longitude", "height"}.
Json site_json(const Site& site);

// The value as one line of JSON text (UTF-8 as it is, control characters escaped).
std::string json_text(const Json& value);

}  // namespace zenola::field
