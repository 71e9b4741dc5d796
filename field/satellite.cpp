/*
 * Turns a name and a longitude, given apart or as one option text, into a satellite or an error.
 * The option form is split first and then goes through the same checks as the separate form.
 * longitude_text goes the other way and also supplies the name when the option gives none.
 */
#include "field/satellite.h"

#include <charconv>
#include <cmath>

#include "field/position.h"
#include "field/untrusted_text.h"

namespace zenola::field {

bool printable_utf8(std::string_view text) { return text_fault(text, Tabs::refused).empty(); }

// The longitude is checked first, so its message wins when both parts are bad. On an error the
// satellite keeps its defaults, longitude 0 included: look at `error` before using it.
SatelliteReading read_satellite(std::string_view name, std::string_view longitude) {
    SatelliteReading row;
    const Reading reading = read_longitude(longitude);
    if (!reading.ok()) {
        row.error = "longitude " + reading.error;
    } else if (name.empty()) {
        row.error = "the name is empty";
    } else if (const std::string fault = text_fault(name, Tabs::refused); !fault.empty()) {
        row.error = "the name holds " + fault;
    } else {
        row.satellite.name = std::string(name);
        row.satellite.longitude = reading.value;
    }
    return row;
}

SatelliteReading read_satellite_option(std::string_view text) {
    // Only the first = parts the text, so 19.2E=A=B names the satellite "A=B", while 19.2E= is
    // refused for its empty name.
    const auto equals = text.find('=');
    const std::string_view longitude = text.substr(0, equals);
    if (equals == std::string_view::npos) {
        SatelliteReading row;
        const Reading reading = read_longitude(longitude);
        if (!reading.ok()) {
            row.error = "longitude " + reading.error;
        } else {
            row.satellite.name = longitude_text(reading.value);
            row.satellite.longitude = reading.value;
        }
        return row;
    }
    return read_satellite(text.substr(equals + 1), longitude);
}

std::string longitude_text(double degrees_east, int decimals) {
    char digits[32];
    const double size = std::fabs(degrees_east);
    const auto end = decimals < 0 ? std::to_chars(digits, digits + sizeof digits, size, std::chars_format::fixed).ptr
                                  : std::to_chars(digits, digits + sizeof digits, size, std::chars_format::fixed, decimals).ptr;
    std::string text(digits, end);
    // Tested on the rounded digits: -0.04 with one decimal is "0.0" and gets no W.
    if (text.find_first_not_of("0.") == std::string::npos) return text;  // 0 is neither east nor west
    return text + (degrees_east < 0 ? "W" : "E");
}

}  // namespace zenola::field
