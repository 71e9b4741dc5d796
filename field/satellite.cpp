#include "field/satellite.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "field/position.h"

namespace zenola::field {

bool printable_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (length == 0 || c > 0xf4 || i + static_cast<std::size_t>(length) > text.size()) return false;
        std::uint32_t code = c & (0x3f >> (length - 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff)) ||
            (code >= 0xd800 && code <= 0xdfff) || (code >= 0x80 && code < 0xa0)) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

SatelliteReading read_satellite(std::string_view name, std::string_view longitude) {
    SatelliteReading row;
    const Reading reading = read_longitude(longitude);
    if (!reading.ok()) {
        row.error = "longitude " + reading.error;
    } else if (name.empty()) {
        row.error = "the name is empty";
    } else if (!printable_utf8(name)) {
        row.error = "the name is not printable UTF-8 text";
    } else {
        row.satellite.name = std::string(name);
        row.satellite.longitude = reading.value;
    }
    return row;
}

SatelliteReading read_satellite_option(std::string_view text) {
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
    if (text.find_first_not_of("0.") == std::string::npos) return text;  // 0 is neither east nor west
    return text + (degrees_east < 0 ? "W" : "E");
}

}  // namespace zenola::field
