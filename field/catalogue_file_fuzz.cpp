// A user's catalogue file of any bytes, as zenola angles reads it: its first line as the
// header, each further line as a satellite. Nothing crashes, and whatever is accepted is
// what the outputs can carry: a line within the length limit, a name that is UTF-8 without
// control, bidirectional control or separator characters (it goes into JSON, SVG and a
// terminal) and a finite longitude within 180 degrees. Every refusal is short and carries
// no such character itself, whatever the line held. The positions of the command line,
// read by the same rules, keep their ranges too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "field/csv_catalogue.h"
#include "field/number_text.h"
#include "field/position.h"
#include "field/untrusted_text.h"
#include "pc/testing/fuzz_check.h"

namespace {

using namespace zenola::field;

// A message quotes at most a short excerpt, escaped: it can be shown on any terminal.
void check_message(const std::string& message) {
    FUZZ_CHECK(message.size() < 400);
    FUZZ_CHECK(text_fault(message, Tabs::refused).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto first_end = text.find('\n');
    const std::string_view first = text.substr(0, first_end);

    const Reading latitude = read_latitude(first), longitude = read_longitude(first);
    if (latitude.ok()) FUZZ_CHECK(std::isfinite(latitude.value) && std::fabs(latitude.value) <= 90);
    else check_message(latitude.error);
    if (longitude.ok()) FUZZ_CHECK(std::isfinite(longitude.value) && std::fabs(longitude.value) <= 180);
    else check_message(longitude.error);

    const CsvHeader header = read_csv_header(first);
    if (!header.error.empty()) {
        check_message(header.error);
        return 0;
    }
    FUZZ_CHECK(first.size() <= longest_line + 3 + 1);  // a byte-order mark and a carriage return besides
    FUZZ_CHECK(header.columns.name < header.columns.count && header.columns.longitude < header.columns.count);
    FUZZ_CHECK(header.columns.name != header.columns.longitude);
    text.remove_prefix(first_end == std::string_view::npos ? text.size() : first_end + 1);
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (is_blank_line(line)) continue;
        const CsvRow row = read_csv_row(line, header.columns);
        if (!row.error.empty()) {
            check_message(row.error);
            continue;
        }
        FUZZ_CHECK(line.size() <= longest_line + 1);
        FUZZ_CHECK(line.find('\0') == std::string_view::npos);
        FUZZ_CHECK(!row.satellite.name.empty());
        FUZZ_CHECK(text_fault(row.satellite.name, Tabs::refused).empty());
        FUZZ_CHECK(shown_width(row.satellite.name) <= row.satellite.name.size());
        FUZZ_CHECK(std::isfinite(row.satellite.longitude) && std::fabs(row.satellite.longitude) <= 180);
        if (row.satellite.polarisation_offset) {
            FUZZ_CHECK(header.columns.offset.has_value());
            FUZZ_CHECK(std::isfinite(*row.satellite.polarisation_offset) && std::fabs(*row.satellite.polarisation_offset) <= 90);
        }
    }
    return 0;
}
