// A scan table of any bytes, as the field commands read one: each line checked as text, the
// lines that pass parsed as sections and KEY = VALUE entries, and the first line also read
// as a table's file name and a position's name. Nothing crashes; a message shows only
// printable ASCII; what is accepted is what the outputs can carry: transponders of a whole
// number of kHz up to 100 GHz, each with exactly one polarisation, and a file name's
// position within 180 degrees.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "field/scan_tables.h"
#include "field/text_file_lines.h"
#include "pc/testing/fuzz_check.h"

namespace {

bool printable_ascii(std::string_view text) {
    for (const unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zenola::field;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view first = text.substr(0, text.find('\n'));

    if (const auto name = read_table_file_name(first)) {
        FUZZ_CHECK(!name->satellite.empty() && std::isfinite(name->longitude) && std::fabs(name->longitude) <= 180);
        const std::string merged = merged_name({name->satellite, name->satellite + "-2"}, name->longitude);
        FUZZ_CHECK(!merged.empty());
    }

    ScanTableParser parser;
    std::size_t number = 0;
    bool refused = false;
    while (!text.empty() && !refused) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string fault = text_line_fault(line);
        if (!fault.empty()) {
            // The message shows the bad text escaped, with the ellipsis when it was cut.
            FUZZ_CHECK(fault.find('"') != std::string::npos);
            std::string shown = shown_cut_short(line);
            if (shown.ends_with("\u2026")) shown.resize(shown.size() - std::string_view("\u2026").size());
            FUZZ_CHECK(printable_ascii(shown) && shown.size() >= 2 && shown.front() == '"' && shown.back() == '"');
            refused = true;
            break;
        }
        const std::string parse_fault = parser.line(line, number);
        if (!parse_fault.empty()) {
            FUZZ_CHECK(parser.fault_line() >= 1 && parser.fault_line() <= number);
            refused = true;
        }
    }
    if (!refused && parser.finish().empty()) {
        FUZZ_CHECK(!parser.transponders().empty());
        for (const std::uint64_t transponder : parser.transponders()) {
            const std::uint64_t kilohertz = transponder >> 4;
            const unsigned polarisation = unsigned(transponder & 0xf);
            FUZZ_CHECK(kilohertz >= 1 && kilohertz <= 100'000'000);
            FUZZ_CHECK(polarisation == horizontal || polarisation == vertical || polarisation == circular_left ||
                       polarisation == circular_right);
        }
    }
    return 0;
}
