// value_of on any bytes: never fails, always a finite value, and the same value after
// any run of leading blanks, tabs and line feeds; number_at_start reads the same number
// and says where it ends, and those bytes alone read as the same number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/numbers/numbers.h"
#include "pc/testing/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zenola;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Extended value = value_of(text);
    FUZZ_CHECK(std::isfinite(value));

    const std::string padded = " \t\n " + std::string(text);
    const Extended padded_value = value_of(padded);
    FUZZ_CHECK(padded_value == value && std::signbit(padded_value) == std::signbit(value));

    const NumberAtStart read = number_at_start(text);
    FUZZ_CHECK(read.value == value && std::signbit(read.value) == std::signbit(value));
    FUZZ_CHECK(read.length <= text.size());
    if (read.length == 0) {
        FUZZ_CHECK(value == 0);
    } else {
        const NumberAtStart alone = number_at_start(text.substr(0, read.length));
        FUZZ_CHECK(alone.length == read.length && alone.value == value);
    }

    const std::size_t start = text.find_first_not_of(" \t\n");
    if (start != std::string_view::npos && text[start] == '&') {
        // The "&" forms are 16-bit whole numbers.
        FUZZ_CHECK(value >= -32768 && value <= 32767 && std::trunc(value) == value);
    }
    return 0;
}
