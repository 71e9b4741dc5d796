// The rows of a listing put in the order of a key, in memory that stays the same for a
// listing of any length: rows are held and sorted in pieces of `piece_rows`; a listing
// longer than a piece has each sorted piece written to an unnamed temporary file, and the
// pieces are merged back as the rows are handed on. Rows with the same key keep the order
// they came in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "field/satellite.h"
#include "field/wgs84_look_angles.h"

namespace zenola::field {

class SortedRows {
public:
    static constexpr std::size_t piece_rows = 16384;

    SortedRows() = default;
    ~SortedRows();
    SortedRows(const SortedRows&) = delete;
    SortedRows& operator=(const SortedRows&) = delete;

    // A row and its key. Fails the run (status 1) when a piece cannot be written.
    void add(double key, const Satellite& satellite, const LookAngles& angles);

    // Every row added, lowest key first; once.
    void for_each(const std::function<void(const Satellite&, const LookAngles&)>& take);

private:
    struct Row {
        double key;
        std::uint64_t sequence;
        Satellite satellite;
        LookAngles angles;
    };
    struct Piece {
        std::uint64_t begin, end;  // bytes of the temporary file
    };
    void write_piece();

    std::vector<Row> held_;
    std::uint64_t next_sequence_ = 0;
    int file_ = -1;
    std::uint64_t written_ = 0;
    std::vector<Piece> pieces_;
};

}  // namespace zenola::field
