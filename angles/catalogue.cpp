/*
 * Makes satellites from three sources: the built-in tables, the lines of a CSV file, and a single
 * LON[=NAME] text. For a file, read_csv_header comes first, and the column places and count it
 * finds go into read_csv_row with each later line; both split their line with fields_of. Rows and
 * named options end in satellite_of, so one set of longitude and name rules holds for both. Faults
 * come back as text in the error member, which a caller must test before using the rest of the
 * result.
 */
#include "angles/catalogue.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "angles/position.h"
#include "satellite/catalogue.h"

namespace zenola::angles {
namespace {

// The tool's names line up a family name in 9 characters; here one blank parts the words.
std::string single_blanks(std::string_view padded) {
    std::string name;
    for (char c : padded) {
        // Dropping a blank at the start or after another blank leaves at most one at the end,
        // which the pop_back below removes.
        if (c == ' ' && (name.empty() || name.back() == ' ')) continue;
        name += c;
    }
    if (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

template <typename Table>
void append(std::vector<Satellite>& out, const Table& table) {
    // The tool's longitudes are degrees west.
    for (const auto& entry : table) out.push_back({single_blanks(entry.satellite_name), -double(entry.satellite_longitude)});
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits a CSV line into its fields: a field in double quotes may hold commas, and "" in it
// stands for one quote. Empty `error` when the line is well formed.
std::vector<std::string> fields_of(std::string_view line, std::string& error) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Starts with one empty field, so an empty line yields one field rather than none.
    std::vector<std::string> fields(1);
    std::size_t at = 0;
    // The "<=" gives a line that ends in a comma one more turn for its last, empty field: for "A,"
    // both the size and the new position are 2.
    while (at <= line.size()) {
        std::string_view rest = line.substr(at);
        const auto start = rest.find_first_not_of(" \t");
        // A quote opens a quoted field only as the field's first non-blank character; in A"B it is
        // ordinary text.
        if (start != std::string_view::npos && rest[start] == '"') {
            std::string& field = fields.back();
            std::size_t i = at + start + 1;
            for (;; ++i) {
                if (i >= line.size()) {
                    error = "a quoted field has no closing quote";
                    return fields;
                }
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                field += line[i];
            }
            // After the closing quote only blanks may stand before the comma or the line's end.
            // Blanks inside the quotes are kept, while an unquoted field is trimmed.
            const auto after = line.find_first_not_of(" \t", i + 1);
            if (after == std::string_view::npos) return fields;
            if (line[after] != ',') {
                error = "text after a quoted field";
                return fields;
            }
            fields.emplace_back();
            at = after + 1;
            continue;
        }
        const auto comma = rest.find(',');
        fields.back() = std::string(trimmed(rest.substr(0, comma)));
        if (comma == std::string_view::npos) return fields;
        fields.emplace_back();
        // The comma was found in rest, which begins at the current position, so its offset is
        // added rather than assigned.
        at += comma + 1;
    }
    return fields;
}

std::string lower(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char from a UTF-8 name can have.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Well-formed UTF-8 (no overlong forms, no surrogates) without control characters: a name
// goes into JSON, SVG and terminal output.
bool printable_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length. Bytes 0x80 to 0xc1 get 0 and are refused: they are
        // continuation bytes or could only begin an overlong two-byte form.
        int length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        if (length == 0 || c > 0xf4 || i + static_cast<std::size_t>(length) > text.size()) return false;
        // Masks off the length marker, keeping 5, 4 or 3 bits for 2, 3 or 4 bytes. For C3 9C that
        // leaves 3, and the loop makes it 3 * 64 + 0x1c = 0xdc.
        std::uint32_t code = c & (0x3f >> (length - 1));
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) return false;
            code = (code << 6) | (next & 0x3f);
        }
        // Codes 0x80 to 0x9f are control characters too, but take two bytes, so the test on single
        // bytes above does not see them.
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10ffff)) ||
            (code >= 0xd800 && code <= 0xdfff) || (code >= 0x80 && code < 0xa0)) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

CsvRow satellite_of(std::string_view name, std::string_view longitude) {
    CsvRow row;
    // The longitude is judged before the name, so a row with both wrong reports the longitude.
    const Reading reading = read_longitude(longitude);
    if (!reading.ok()) {
        row.error = "longitude " + reading.error;
    } else if (name.empty()) {
        row.error = "the name is empty";
    } else if (!printable_utf8(name)) {
        row.error = "the name is not printable UTF-8 text";
    } else {
        row.satellite = {std::string(name), reading.value};
    }
    return row;
}

}  // namespace

std::vector<Satellite> built_in_catalogue(Band band) {
    std::vector<Satellite> satellites;
    // Each test leaves out the one band that excludes the table, so Band::both passes both and C
    // band comes first.
    if (band != Band::ku) append(satellites, satellite::c_band_catalogue);
    if (band != Band::c) append(satellites, satellite::ku_band_catalogue);
    return satellites;
}

CsvHeader read_csv_header(std::string_view line) {
    CsvHeader header;
    // Left in place, the mark would become part of the first field, and a first column called name
    // would not be recognised.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    std::string error;
    const auto fields = fields_of(line, error);
    if (!error.empty()) {
        header.error = error;
        return header;
    }
    bool has_name = false, has_longitude = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string field = lower(fields[i]);
        // When a column name occurs twice, the first one counts and the later one is passed over
        // like an unknown column.
        if (field == "name" && !has_name) {
            header.columns.name = i;
            has_name = true;
        } else if (field == "longitude" && !has_longitude) {
            header.columns.longitude = i;
            has_longitude = true;
        }
    }
    header.columns.count = fields.size();
    if (!has_name || !has_longitude) header.error = "the header must name the columns name,longitude";
    return header;
}

CsvRow read_csv_row(std::string_view line, const CsvColumns& columns) {
    CsvRow row;
    const auto fields = fields_of(line, row.error);
    if (!row.error.empty()) return row;
    // Equal counts are what make the two column indexes below valid, provided the columns come
    // from a header read without error.
    if (fields.size() != columns.count) {
        row.error = std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") + " where the header has " +
                    std::to_string(columns.count);
        return row;
    }
    return satellite_of(fields[columns.name], fields[columns.longitude]);
}

bool is_blank_line(std::string_view line) { return trimmed(line).empty(); }

CsvRow read_satellite_option(std::string_view text) {
    // Cut at the first "=", so a name may hold one itself: 19.2E=A=B is named A=B.
    const auto equals = text.find('=');
    const std::string_view longitude = text.substr(0, equals);
    if (equals == std::string_view::npos) {
        const Reading reading = read_longitude(longitude);
        if (!reading.ok()) return {{}, "longitude " + reading.error};
        return {{longitude_text(reading.value), reading.value}, {}};
    }
    return satellite_of(text.substr(equals + 1), longitude);
}

std::size_t shown_width(std::string_view text) {
    std::size_t width = 0;
    // Adds one for each byte that is not a UTF-8 continuation byte (10xxxxxx), so a two-byte
    // letter counts once.
    for (unsigned char c : text) width += (c & 0xc0) != 0x80;
    return width;
}

std::string longitude_text(double degrees_east, int decimals) {
    char digits[32];
    const double size = std::fabs(degrees_east);
    // Negative decimals ask for the shortest digits that read back as the same double; the fixed
    // format rules out an exponent in both cases.
    const auto end = decimals < 0 ? std::to_chars(digits, digits + sizeof digits, size, std::chars_format::fixed).ptr
                                  : std::to_chars(digits, digits + sizeof digits, size, std::chars_format::fixed, decimals).ptr;
    std::string text(digits, end);
    // Looks at the digits written, not at the value: -0.04 to one decimal is "0.0" and gets no
    // letter.
    if (text.find_first_not_of("0.") == std::string::npos) return text;  // 0 is neither east nor west
    return text + (degrees_east < 0 ? "W" : "E");
}

}  // namespace zenola::angles
