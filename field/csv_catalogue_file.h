// A user's catalogue file read twice: once to check every line (so that nothing is printed
// for a file with a bad line) and once to stream its satellites into the report. A file that
// cannot be read twice (a pipe) is kept in memory from the first reading instead.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "field/csv_catalogue.h"

namespace zenola::field {

class CatalogueFile {
public:
    explicit CatalogueFile(std::string path) : path_(std::move(path)) {}

    // Checks every line; returns the refusal ("FILE:LINE: what is wrong", or "FILE: ..."
    // when it cannot be read), empty when the file is right. `widest` grows to the longest
    // name's shown width.
    std::string check(std::size_t& widest);

    // Hands each satellite on in file order, only after check() found no fault; returns a
    // fault found only now (the file changed in between), empty when none.
    std::string for_each(const std::function<void(const Satellite&)>& take) const;

    // Whether its header has the polarisation_offset column (known after check()).
    bool has_offsets() const { return has_offsets_; }

private:
    // Reads the file line by line, calling `take` with each satellite or stopping at the
    // first fault; returns the refusal or empty. `offsets` learns whether the header has
    // the offset column.
    std::string read(const std::function<void(const Satellite&)>& take, bool& offsets) const;

    std::string path_;
    bool kept_ = false;
    bool has_offsets_ = false;
    std::vector<Satellite> satellites_;  // a file that cannot be read twice
};

}  // namespace zenola::field
