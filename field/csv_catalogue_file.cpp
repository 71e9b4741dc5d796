#include "field/csv_catalogue_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "field/number_text.h"

namespace zenola::field {

std::string CatalogueFile::read(const std::function<void(const Satellite&)>& take, bool& offsets) const {
    errno = 0;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return path_ + ": cannot be read: " + std::strerror(errno ? errno : ENOENT);
    std::string line;
    std::size_t number = 0;
    CsvColumns columns;
    bool header_seen = false;
    while (std::getline(in, line)) {
        ++number;
        if (!header_seen) {
            const CsvHeader header = read_csv_header(line);
            if (!header.error.empty()) return path_ + ":" + std::to_string(number) + ": " + header.error;
            columns = header.columns;
            offsets = columns.offset.has_value();
            header_seen = true;
            continue;
        }
        if (is_blank_line(line)) continue;
        const CsvRow row = read_csv_row(line, columns);
        if (!row.error.empty()) return path_ + ":" + std::to_string(number) + ": " + row.error;
        take(row.satellite);
    }
    if (in.bad()) return path_ + ": cannot be read: " + std::strerror(errno ? errno : EIO);
    if (!header_seen) return path_ + ":1: the file is empty; its first line must be the header name,longitude";
    return {};
}

std::string CatalogueFile::check(std::size_t& widest) {
    std::error_code error;
    kept_ = !std::filesystem::is_regular_file(path_, error);
    satellites_.clear();
    return read(
        [&](const Satellite& satellite) {
            widest = std::max(widest, shown_width(satellite.name));
            if (kept_) satellites_.push_back(satellite);
        },
        has_offsets_);
}

std::string CatalogueFile::for_each(const std::function<void(const Satellite&)>& take) const {
    bool offsets = false;
    if (!kept_) return read(take, offsets);
    for (const auto& satellite : satellites_) take(satellite);
    return {};
}

}  // namespace zenola::field
