/*
 * Turns a catalogue's text lines into satellites, one line per call, with no state kept between
 * calls. read_csv_header finds where the wanted columns stand, and the CsvColumns it fills must be
 * handed to read_csv_row with each later line. Both check the raw line first, then split it with
 * fields_of, and leave the first fault they meet in `error`; the rest of the result counts only
 * when `error` is empty.
 */
#include "field/csv_catalogue.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "field/position.h"
#include "field/untrusted_text.h"


namespace zenola::field {
namespace {

// Text of nothing but blanks gives an empty view, which is_blank_line relies on.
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
    std::vector<std::string> fields;
    fields.reserve(8);  // one allocation for the few fields a catalogue's row has
    fields.emplace_back();
    std::size_t at = 0;
    while (at <= line.size()) {
        std::string_view rest = line.substr(at);
        const auto start = rest.find_first_not_of(" \t");
        // Blanks before the opening quote are skipped. A quote further in, as in A "B", does not
        // open a quoted field and stays as plain text.
        if (start != std::string_view::npos && rest[start] == '"') {
            std::string& field = fields.back();
            std::size_t i = at + start + 1;
            for (;; ++i) {
                if (i >= line.size()) {
                    error = "a quoted field has no closing quote";
                    return fields;
                }
                if (line[i] == '"') {
                    // A doubled quote gives one quote and both are stepped over. In "SAY ""HI"""
                    // the last three quotes are one such pair and then the closing quote, so the
                    // field is SAY "HI".
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                field += line[i];
            }
            // Only blanks may stand between the closing quote and the next comma: "A" ,13E is
            // taken, "A"B is refused.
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
        // An unquoted field loses its outer blanks, while a quoted one keeps those inside its
        // quotes. Without a further comma, substr takes all that is left.
        fields.back() = std::string(trimmed(rest.substr(0, comma)));
        if (comma == std::string_view::npos) return fields;
        // The next field is opened as soon as its comma is seen, so a line ending in a comma has
        // an empty last field: "A," gives two.
        fields.emplace_back();
        at += comma + 1;
    }
    return fields;
}

// A line end's carriage return is no part of the line.
std::string_view without_line_end(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

}  // namespace

CsvHeader read_csv_header(std::string_view line) {
    CsvHeader header;
    // The mark has to go before the split, or it would stick to the first column's name and that
    // name would match nothing.
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    header.error = line_fault(without_line_end(line));
    if (!header.error.empty()) return header;
    std::string error;
    const auto fields = fields_of(line, error);
    if (!error.empty()) {
        header.error = error;
        return header;
    }
    bool has_name = false, has_longitude = false;
    // The first column of a given name wins. In name,longitude,name the name is column 0, and the
    // repeat still counts towards the three fields each row must have.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string field = lower(fields[i]);
        if (field == "name" && !has_name) {
            header.columns.name = i;
            has_name = true;
        } else if (field == "longitude" && !has_longitude) {
            header.columns.longitude = i;
            has_longitude = true;
        } else if ((field == "polarisation_offset" || field == "polarization_offset") && !header.columns.offset) {
            header.columns.offset = i;
        }
    }
    header.columns.count = fields.size();
    if (!has_name || !has_longitude) header.error = "the header must name the columns name,longitude";
    return header;
}

CsvRow read_csv_row(std::string_view line, const CsvColumns& columns) {
    CsvRow row;
    // A reader of files checks each line as it comes; a line from elsewhere is checked here.
    row.error = line_fault(without_line_end(line));
    if (!row.error.empty()) return row;
    const auto fields = fields_of(line, row.error);
    if (!row.error.empty()) return row;
    // This check also guards the indexing below: every column index from the header is less than
    // its count.
    if (fields.size() != columns.count) {
        row.error = std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") + " where the header has " +
                    std::to_string(columns.count);
        return row;
    }
    // The whole row is replaced, `error` included, so a fault in the name or longitude arrives
    // here and the offset is then not looked at.
    row = read_satellite(fields[columns.name], fields[columns.longitude]);
    if (row.error.empty() && columns.offset && !fields[*columns.offset].empty()) {
        const std::string& text = fields[*columns.offset];
        const Reading offset = read_number(text, "degrees");
        if (!offset.ok()) {
            row.error = "polarisation_offset " + offset.error;
        } else if (std::fabs(offset.value) > 90) {
            row.error = "polarisation_offset \"" + text + "\" is beyond 90 degrees";
        } else {
            row.satellite.polarisation_offset = offset.value;
        }
    }
    return row;
}

bool is_blank_line(std::string_view line) { return trimmed(line).empty(); }

}  // namespace zenola::field
