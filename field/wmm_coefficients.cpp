/*
 * Parses a coefficient file's text into a MagneticCoefficients value, then renders that value as a
 * text header and a binary string. Lines and words are views into the caller's text, which must
 * stay alive during the parse, while the returned model owns its strings. The reader takes terms
 * in file order, degree by degree, and index_of places each one in the column-major arrays that
 * append_set later writes out unchanged. Bad input ends in fail, which throws, so a partly filled
 * model is never returned. Both output functions need the same id for the two files to match.
 */
#include "field/wmm_coefficients.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace zenola::field {
namespace {

// Sets the array sizes and the number of coefficient lines the reader expects: 2 + 3 + ... + 13 =
// 90.
constexpr int model_degree = 12;
// The model's reference radius (the geomagnetic reference sphere), in metres.
constexpr double reference_radius = 6371200;
constexpr int validity_years = 5;

// A final newline does not produce an extra empty line, but blank lines in between are kept, so
// index + 1 is the line number used in error messages.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::vector<std::string_view> words_of(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t", at)) != std::string_view::npos) {
        const auto end = line.find_first_of(" \t", at);
        words.push_back(line.substr(at, end - at));
        // After the last word `end` is npos: substr clamps the huge length to the end of the line,
        // and the next search from npos finds nothing and ends the loop.
        at = end;
    }
    return words;
}

[[noreturn]] void fail(std::size_t line_number, const std::string& what) {
    throw CoefficientFileError("line " + std::to_string(line_number) + ": " + what);
}

template <typename Number>
Number number_of(std::string_view word, std::size_t line_number) {
    Number value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be consumed, so "12.0" read as an int is refused because parsing stops
    // at the dot. A value out of the type's range is refused here too.
    if (error != std::errc() || end != word.data() + word.size()) {
        fail(line_number, "\"" + std::string(word) + "\" is not a number");
    }
    return value;
}

// Index of (n, m) in a column-major set of degree N whose columns start at order `first`.
std::size_t index_of(int n, int m, int first, int degree) {
    // Skips the whole columns before m, each holding degree - column + 1 terms, then steps down to
    // n. With degree 12, (2, 1) is 13 + 1 = 14 among the cosines (first = 0) but 0 + 1 = 1 among
    // the sines (first = 1).
    std::size_t index = 0;
    for (int column = first; column < m; ++column) index += static_cast<std::size_t>(degree - column + 1);
    return index + static_cast<std::size_t>(n - m);
}

HarmonicSet empty_set() {
    HarmonicSet set;
    set.degree = model_degree;
    // 13 * 14 / 2 = 91 cosines, and below 12 * 13 / 2 = 78 sines, as order 0 has no sine. C00
    // keeps this zero because the reader starts at degree 1.
    set.cosine.assign(static_cast<std::size_t>((model_degree + 1) * (model_degree + 2) / 2), 0.0);
    set.sine.assign(static_cast<std::size_t>(model_degree * (model_degree + 1) / 2), 0.0);
    return set;
}

void append_le32(std::string& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Shifting out the lowest byte first gives little-endian output whatever the host's byte
    // order.
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

void append_le64(std::string& out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<char>((bits >> shift) & 0xff));
}

void append_set(std::string& out, const HarmonicSet& set) {
    append_le32(out, set.degree);
    append_le32(out, set.degree);
    for (double c : set.cosine) append_le64(out, c);
    for (double s : set.sine) append_le64(out, s);
}

}  // namespace

MagneticCoefficients read_coefficient_file(std::string_view text) {
    const auto lines = lines_of(text);
    if (lines.empty()) fail(1, "the file is empty");
    MagneticCoefficients model;
    const auto header = words_of(lines[0]);
    if (header.size() != 3) fail(1, "the header must be \"EPOCH NAME MM/DD/YYYY\"");
    model.epoch = number_of<double>(header[0], 1);
    model.model_name = std::string(header[1]);
    const std::string_view date = header[2];
    // This fixes the length and the slash positions that the substr calls below rely on;
    // 11/13/2024 becomes 2024-11-13.
    if (date.size() != 10 || date[2] != '/' || date[5] != '/') fail(1, "the release date must be MM/DD/YYYY");
    model.release_date = std::string(date.substr(6, 4)) + "-" + std::string(date.substr(0, 2)) + "-" +
                         std::string(date.substr(3, 2));

    model.main_field = empty_set();
    model.yearly_change = empty_set();
    std::size_t at = 1;
    for (int n = 1; n <= model_degree; ++n) {
        for (int m = 0; m <= n; ++m, ++at) {
            const std::size_t line_number = at + 1;
            if (at >= lines.size()) fail(line_number, "the coefficients of degree " + std::to_string(n) + " order " +
                                                          std::to_string(m) + " are missing");
            const auto words = words_of(lines[at]);
            if (words.size() != 6) fail(line_number, "a coefficient line holds n m g h gdot hdot");
            // The position in the file decides which term is expected, so a skipped, repeated or
            // swapped line is refused at the first mismatch.
            if (number_of<int>(words[0], line_number) != n || number_of<int>(words[1], line_number) != m) {
                fail(line_number, "expected degree " + std::to_string(n) + " order " + std::to_string(m));
            }
            const auto c = index_of(n, m, 0, model_degree);
            model.main_field.cosine[c] = number_of<double>(words[2], line_number);
            model.yearly_change.cosine[c] = number_of<double>(words[4], line_number);
            const double h = number_of<double>(words[3], line_number);
            const double h_change = number_of<double>(words[5], line_number);
            if (m == 0) {
                // The sine arrays have no slot for order 0, so a nonzero value would be lost; it
                // is refused, and the `continue` keeps index_of from being called with m below
                // `first`.
                if (h != 0 || h_change != 0) fail(line_number, "an order-0 term has no sine coefficient");
                continue;
            }
            const auto s = index_of(n, m, 1, model_degree);
            model.main_field.sine[s] = h;
            model.yearly_change.sine[s] = h_change;
        }
    }
    for (int closing = 0; closing < 2; ++closing, ++at) {
        // The empty test is needed because find_first_not_of also returns npos for an empty line,
        // which would then pass as a line of 9s.
        if (at >= lines.size() || lines[at].empty() || lines[at].find_first_not_of('9') != std::string_view::npos) {
            fail(at + 1, "the file must end with two lines of 9s");
        }
    }
    for (; at < lines.size(); ++at) {
        // Lines that are empty or hold only spaces and tabs are accepted after the closing lines.
        if (!words_of(lines[at]).empty()) fail(at + 1, "text after the closing lines");
    }
    return model;
}

std::string model_header(const MagneticCoefficients& model, std::string_view name, std::string_view id) {
    std::ostringstream out;
    // The default precision of 6 would print the radius as 6.3712e+06; 17 digits keep it as
    // 6371200 and are enough to carry any double exactly.
    out.precision(17);
    // The description takes what follows the first hyphen, so "WMM-2025" gives "2025"; without a
    // hyphen npos + 1 wraps to 0 and the full name is used.
    out << "WMMF-2\n"
        << "# Converted at build time from the model's own coefficient file, WMM.COF (" << model.model_name
        << ").\n"
        << "Name            " << name << "\n"
        << "Description     World Magnetic Model " << model.model_name.substr(model.model_name.find('-') + 1)
        << "\n"
        << "Publisher       NOAA NCEI / BGS\n"
        << "ReleaseDate     " << model.release_date << "\n"
        << "Radius          " << reference_radius << "\n"
        << "NumModels       1\n"
        << "Epoch           " << model.epoch << "\n"
        << "DeltaEpoch      " << validity_years << "\n"
        << "MinTime         " << model.epoch << "\n"
        << "MaxTime         " << model.epoch + validity_years << "\n"
        << "MinHeight       -1000\n"
        << "MaxHeight       850000\n"
        << "Normalization   schmidt\n"
        << "Type            linear\n"
        << "ByteOrder       little\n"
        << "ID              " << id << "\n";
    return out.str();
}

std::string model_coefficients(const MagneticCoefficients& model, std::string_view id) {
    std::string out(id);
    append_set(out, model.main_field);
    append_set(out, model.yearly_change);
    return out;
}

}  // namespace zenola::field
