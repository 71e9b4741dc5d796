// A scan table of any bytes, as the field commands read one: each line checked as text, the
// lines that pass parsed as sections and KEY = VALUE entries, and the first line also read
// as a table's file name and a position's name. Nothing crashes; a message is short and
// holds no control, bidirectional or separator character; what is accepted is what the outputs can carry: transponders of a whole
// number of kHz up to 100 GHz, each with exactly one polarisation, and a file name's
// position within 180 degrees.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "field/scan_tables.h"
#include "field/untrusted_text.h"
#include "pc/testing/fuzz_check.h"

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
        const std::string fault = line_fault(line);
        if (!fault.empty()) {
            // The message quotes the bad text short and escaped: safe on any terminal.
            FUZZ_CHECK(fault.find('"') != std::string::npos && fault.size() < 400);
            FUZZ_CHECK(text_fault(fault, Tabs::refused).empty());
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
