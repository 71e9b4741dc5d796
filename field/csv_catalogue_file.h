// A user's catalogue file read twice: once to check every line (so that nothing is printed
// for a file with a bad line) and once to stream its satellites into the report. A file that
// cannot be read twice (a pipe, a FIFO, a terminal) is copied, as the first reading passes,
// to an unnamed temporary file in $TMPDIR (or /tmp), and read again from there: memory stays
// flat for a catalogue of any length from anywhere.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "field/csv_catalogue.h"

namespace zenola::field {

class CatalogueFile {
public:
    explicit CatalogueFile(std::string path) : path_(std::move(path)) {}
    ~CatalogueFile();
    CatalogueFile(const CatalogueFile&) = delete;
    CatalogueFile& operator=(const CatalogueFile&) = delete;

    // Checks every line; returns the refusal ("FILE:LINE: what is wrong", or "FILE: ..."
    // when it cannot be read or lists no satellite), empty when the file is right. `widest`
    // grows to the longest name's shown width. A file that cannot be read twice and cannot
    // be copied either fails the run (status 1: the machine's fault, not the file's).
    std::string check(std::size_t& widest);

    // Hands each satellite on in file order, only after check() found no fault; returns a
    // fault found only now (the file changed in between), empty when none.
    std::string for_each(const std::function<void(const Satellite&)>& take) const;

    // Whether its header has the polarisation_offset column (known after check()).
    bool has_offsets() const { return has_offsets_; }

private:
    // Reads `descriptor` from where it stands line by line (copying what it reads to `copy`
    // when that is not -1), calling `take` with each satellite or stopping at the first
    // fault; returns the refusal or empty. `offsets` learns whether the header has the
    // offset column.
    std::string read(int descriptor, int copy, const std::function<void(const Satellite&)>& take, bool& offsets) const;
    std::string copy_fault(const std::string& why) const;

    std::string path_;
    int descriptor_ = -1;
    int copy_ = -1;  // the copy of a file that cannot be read twice
    bool has_offsets_ = false;
};

}  // namespace zenola::field
