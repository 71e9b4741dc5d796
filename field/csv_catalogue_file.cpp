/*
 * Streams satellites from a file through one line loop, read(), which serves both passes. check()
 * opens the file, sets up a copy if the source is not a regular file, and runs the loop only to
 * measure names; for_each() then rewinds the copy, or else the file itself, and runs it again for
 * the caller. The descriptors opened by check() stay open until the destructor, so check() has to
 * come first.
 */
#include "field/csv_catalogue_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "field/field_command.h"
#include "field/number_text.h"
#include "field/temporary_file.h"
#include "field/text_file_lines.h"
#include "field/untrusted_text.h"

namespace zenola::field {

CatalogueFile::~CatalogueFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (copy_ >= 0) ::close(copy_);
}

std::string CatalogueFile::copy_fault(const std::string& why) const {
    return escaped_text(path_) + ": cannot be kept for its second reading in " + escaped_text(temporary_folder()) + ": " +
           why;
}

std::string CatalogueFile::read(int descriptor, int copy, const std::function<void(const Satellite&)>& take,
                                bool& offsets) const {
    TextFileLines lines(path_, descriptor, copy);
    CsvColumns columns;
    bool header_seen = false;
    std::size_t satellites = 0;
    std::string_view line;
    // "FILE:LINE: " for a fault, made only when there is one: a long catalogue's rows cost
    // no text of their own.
    const auto at = [&] { return escaped_text(path_) + ":" + std::to_string(lines.number()) + ": "; };
    while (lines.next(line)) {
        if (!header_seen) {
            const CsvHeader header = read_csv_header(line);
            if (!header.error.empty()) return at() + header.error;
            columns = header.columns;
            offsets = columns.offset.has_value();
            header_seen = true;
            continue;
        }
        // Blank lines are passed over only after the header. A blank first line is taken as the
        // header and refused for lacking its columns.
        if (is_blank_line(line)) continue;
        const CsvRow row = read_csv_row(line, columns);
        if (!row.error.empty()) return at() + row.error;
        ++satellites;
        // Satellites go out as they are read, so those before a faulty line have already been
        // taken when the refusal is returned.
        take(row.satellite);
    }
    // Asked before the general fault, because lines.fault() gives the reason in both cases: a
    // failed copy must end the run with status 1, not come back as a refusal of the file.
    if (lines.copy_failed()) fail(copy_fault(lines.fault()));
    if (!lines.fault().empty()) return lines.fault();
    if (!header_seen) return escaped_text(path_) + ":1: the file is empty; its first line must be the header name,longitude";
    if (satellites == 0) return escaped_text(path_) + ": no satellite follows the header";
    return {};
}

std::string CatalogueFile::check(std::size_t& widest) {
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) return escaped_text(path_) + ": cannot be read: " + std::strerror(errno);
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) return escaped_text(path_) + ": cannot be read: " + std::strerror(errno);
    if (!S_ISREG(status.st_mode)) {
        copy_ = unnamed_temporary_file();
        if (copy_ < 0) fail(copy_fault(std::strerror(errno)));
    }
    return read(
        descriptor_, copy_, [&](const Satellite& satellite) { widest = std::max(widest, shown_width(satellite.name)); },
        has_offsets_);
}

std::string CatalogueFile::for_each(const std::function<void(const Satellite&)>& take) const {
    const int source = copy_ >= 0 ? copy_ : descriptor_;
    // The first pass left the position past what it read, and read() starts wherever the
    // descriptor stands. The -1 below means that this pass makes no copy.
    if (::lseek(source, 0, SEEK_SET) != 0) return escaped_text(path_) + ": cannot be read again: " + std::strerror(errno);
    bool offsets = false;
    return read(source, -1, take, offsets);
}

}  // namespace zenola::field
