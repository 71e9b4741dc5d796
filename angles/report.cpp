/*
 * Hands gathered text to a C stream, picks the report writer for a format and turns numbers into
 * text. The buffer flushes itself only when enough has piled up, so a last flush is needed for the
 * rest to reach the stream.
 */
#include "angles/report.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <system_error>

namespace zenola::angles {

void OutputBuffer::flush() {
    if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), stream_) != text_.size()) {
        throw std::system_error(errno, std::generic_category());
    }
    text_.clear();
    if (std::fflush(stream_) != 0) throw std::system_error(errno, std::generic_category());
}

std::unique_ptr<Report> make_report(Format format, OutputBuffer& out) {
    switch (format) {
        case Format::csv: return make_csv_report(out);
        case Format::json: return make_json_report(out);
        case Format::svg: return make_svg_report(out);
        case Format::table: break;
    }
    return make_table_report(out);
}

std::string fixed_text(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string out(text);
    // Text made only of '-', '0' and '.' is a rounded zero: -0.004 at two decimals gives "-0.00",
    // returned as "0.00".
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string hemisphere_text(double value, char positive, char negative, int decimals) {
    const std::string size = fixed_text(std::fabs(value), decimals);
    // Zero is judged on the rounded text, so 0.00004 at four decimals gets no letter.
    if (size.find_first_not_of("0.") == std::string::npos) return size;
    return size + (value < 0 ? negative : positive);
}

std::string full_number(double value) {
    char digits[32];
    // to_chars writes no terminator, so the returned end bounds the string.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

}  // namespace zenola::angles
