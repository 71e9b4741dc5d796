// Picture formats of any bytes with any value: each piece is a text or one of the
// format's errors (5, 6, 13), never anything else. For plain fields of "#" and one
// point, the shown digits are the value to within half a unit of the last place.
//
// Input: a kind byte; then a single (4 bytes) when the kind is even, or an extended
// value (8-byte significand, 2-byte binary exponent) when it is odd; the rest is the
// format.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/numbers/error_number.h"
#include "console/numbers/free_format.h"
#include "console/numbers/numbers.h"
#include "console/numbers/picture_format.h"
#include "pc/testing/fuzz_check.h"

namespace {

using zenola::Extended;

bool is_plain_field(std::string_view format) {
    if (format.empty() || format.size() > 255) return false;
    int points = 0;
    for (const char c : format) {
        if (c == '.') ++points;
        else if (c != '#') return false;
    }
    return points <= 1 && format.front() == '#';
}

int digit_count(std::string_view text) {
    int count = 0;
    for (const char c : text) count += c >= '0' && c <= '9';
    return count;
}

void check_plain_field(std::string_view format, Extended x) {
    zenola::PictureFormat picture(format);
    const auto piece = picture.next_piece(x);
    FUZZ_CHECK(piece.ok());
    const std::string& text = piece.value();
    if (text[0] == '%') {
        const std::string free_text = zenola::free_format_text(x).value();
        FUZZ_CHECK(text == "%" + (free_text[0] == '-' ? free_text : free_text.substr(1)));
        return;
    }
    FUZZ_CHECK(text.size() == format.size());
    if (digit_count(text) > 18) return;  // beyond what value_of reads back
    const std::size_t point = format.find('.');
    const int fraction_positions = point == std::string_view::npos ? 0 : static_cast<int>(format.size() - point - 1);
    const Extended shown = zenola::value_of(text);
    // Rounding half up on the sixteen digits of the free format, then read back.
    const Extended tolerance = 0.5L * std::pow(10.0L, -fraction_positions) * (1 + 1e-12L) + std::fabs(x) * 1e-15L;
    FUZZ_CHECK(std::fabs(shown - x) <= tolerance);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zenola;
    if (size < 1) return 0;
    Extended x;
    std::size_t used;
    if ((data[0] & 1) == 0) {
        if (size < 5) return 0;
        float single;
        std::memcpy(&single, data + 1, sizeof single);
        x = single;
        used = 5;
    } else {
        if (size < 11) return 0;
        std::uint64_t significand;
        std::int16_t exponent;
        std::memcpy(&significand, data + 1, sizeof significand);
        std::memcpy(&exponent, data + 9, sizeof exponent);
        x = std::ldexp(static_cast<Extended>(significand), exponent % 16500);
        if (data[0] & 2) x = -x;
        used = 11;
    }
    const std::string_view format(reinterpret_cast<const char*>(data + used), size - used);

    // Three numbers in one statement: the format is reused from its start.
    PictureFormat picture(format);
    for (int number = 0; number < 3; ++number) {
        const auto piece = picture.next_piece(x);
        if (!piece.ok()) {
            const int e = piece.error();
            FUZZ_CHECK(e == error::illegal_function_call || e == error::type_mismatch || e == error::overflow);
            FUZZ_CHECK(e != error::overflow || !std::isfinite(x));
            break;
        }
        FUZZ_CHECK(std::isfinite(x));
        // A piece is the format's own characters with a field laid out, or its overflow
        // form: never longer than the format and a free-format text together.
        FUZZ_CHECK(piece.value().size() <= format.size() + 26);
    }
    if (std::isfinite(x) && is_plain_field(format)) check_plain_field(format, x);
    return 0;
}
