/*
 * Sorts any number of rows by key while holding a limited number in memory. add() collects rows,
 * and each time the limit is passed the held rows are sorted and appended to one temporary file as
 * a piece. for_each() sorts in memory when no piece was written, and otherwise merges the pieces,
 * reading a little of each. Rows with equal keys come out in the order they were added. Add all
 * rows before for_each(), which empties what is held.
 */
#include "field/sorted_rows.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <queue>

#include "field/field_command.h"
#include "field/temporary_file.h"
#include "field/untrusted_text.h"

namespace zenola::field {
namespace {

constexpr std::size_t read_size = 1 << 14;  // of each piece at a time, while merging

[[noreturn]] void cannot_sort(int error) {
    fail("the listing cannot be sorted in " + escaped_text(temporary_folder()) + ": " + std::strerror(error));
}

// Copies the value's bytes as they lie in memory, so only trivially copyable types may be given.
// The bytes are read back by the same program, so byte order does not matter.
template <typename Value>
void put(std::string& out, const Value& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename Value>
Value take(const char*& at) {
    Value value;
    // Values follow each other without padding, so `at` may be unaligned; memcpy allows for that
    // where a cast pointer would not.
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return value;
}

// A row's bytes: its key, sequence, the satellite and the angles, the name last.
constexpr std::size_t fixed_size = 8 + 8 + 8 + 1 + 8 + 8 + 4 + 8 + 8 + 8 + 4;

// The order and widths here must match both fixed_size and PieceReader::next(). The fixed part is
// 73 bytes, so a row named "Astra" takes 78.
void append_row(std::string& out, double key, std::uint64_t sequence, const Satellite& s, const LookAngles& a) {
    put(out, key);
    put(out, sequence);
    put(out, s.longitude);
    // The flags keep "not known" apart from a real 0, as both are stored as 0 in the fields that
    // follow.
    put(out, static_cast<std::uint8_t>((s.polarisation_offset ? 1 : 0) | (s.transponders ? 2 : 0)));
    put(out, s.polarisation_offset.value_or(0.0));
    put(out, static_cast<std::uint64_t>(s.transponders.value_or(0)));
    put(out, static_cast<std::uint32_t>(s.polarisations));
    put(out, a.elevation);
    put(out, a.azimuth);
    put(out, a.skew);
    put(out, static_cast<std::uint32_t>(s.name.size()));
    out += s.name;
}

void write_all(int file, const std::string& bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; an
        // interrupted call is simply repeated.
        const ssize_t written = ::write(file, at, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            cannot_sort(errno);
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
}

// One sorted piece read back row by row.
class PieceReader {
public:
    PieceReader(int file, std::uint64_t begin, std::uint64_t end) : file_(file), next_(begin), end_(end) {}

    // The next row into `key`, `sequence`, `satellite`, `angles`; false after the last.
    bool next() {
        // Rows fill a piece exactly, so no further fixed part means the piece is at its end.
        if (!have(fixed_size)) return false;
        const char* at = buffer_.data() + used_;
        key = take<double>(at);
        sequence = take<std::uint64_t>(at);
        satellite.longitude = take<double>(at);
        const auto flags = take<std::uint8_t>(at);
        const double offset = take<double>(at);
        const auto transponders = take<std::uint64_t>(at);
        satellite.polarisation_offset = flags & 1 ? std::optional<double>(offset) : std::nullopt;
        satellite.transponders = flags & 2 ? std::optional<std::size_t>(transponders) : std::nullopt;
        satellite.polarisations = take<std::uint32_t>(at);
        angles.elevation = take<double>(at);
        angles.azimuth = take<double>(at);
        angles.skew = take<double>(at);
        const auto length = take<std::uint32_t>(at);
        // have() may move or reallocate the buffer, so `at` must not be used after it. The row's
        // start is still at `used_`, which advances only once the name is copied. A name cut short
        // is an error, not an end.
        if (!have(fixed_size + length)) cannot_sort(EIO);
        satellite.name.assign(buffer_.data() + used_ + fixed_size, length);
        used_ += fixed_size + length;
        return true;
    }

    double key = 0;
    std::uint64_t sequence = 0;
    Satellite satellite;
    LookAngles angles;

private:
    // At least `size` unread bytes held, reading more of the piece as needed.
    bool have(std::size_t size) {
        while (buffer_.size() - used_ < size) {
            if (next_ >= end_) return false;
            // Drops the rows already taken, so the buffer stays near read_size plus one row
            // however long the piece is.
            buffer_.erase(0, used_);
            used_ = 0;
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(read_size, end_ - next_));
            const std::size_t held = buffer_.size();
            buffer_.resize(held + want);
            // pread takes its own offset and leaves the file's alone, which lets all readers share
            // one descriptor.
            const ssize_t got = ::pread(file_, buffer_.data() + held, want, static_cast<off_t>(next_));
            if (got < 0 && errno == EINTR) {
                buffer_.resize(held);
                continue;
            }
            // Nothing read before `end_` means the file is shorter than what was written, reported
            // as an I/O error.
            if (got <= 0) cannot_sort(got < 0 ? errno : EIO);
            buffer_.resize(held + static_cast<std::size_t>(got));
            next_ += static_cast<std::uint64_t>(got);
        }
        return true;
    }

    int file_;
    std::uint64_t next_, end_;
    std::string buffer_;
    std::size_t used_ = 0;
};

}  // namespace

SortedRows::~SortedRows() {
    if (file_ >= 0) ::close(file_);
}

void SortedRows::add(double key, const Satellite& satellite, const LookAngles& angles) {
    // Written only when one more row arrives, so exactly piece_rows rows still never touch the
    // disk.
    if (held_.size() == piece_rows) write_piece();
    held_.push_back({key, next_sequence_++, satellite, angles});
}

void SortedRows::write_piece() {
    // Held rows are in sequence order, and the stable sort keeps that order among equal keys, as
    // the merge expects.
    std::stable_sort(held_.begin(), held_.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    if (file_ < 0) {
        file_ = unnamed_temporary_file();
        if (file_ < 0) cannot_sort(errno);
    }
    std::string bytes;
    const std::uint64_t begin = written_;
    for (const Row& row : held_) {
        append_row(bytes, row.key, row.sequence, row.satellite, row.angles);
        // Passed on in blocks of about 64 KiB, so the piece is never held a second time as bytes.
        // `written_` runs over all pieces and gives the next one its start.
        if (bytes.size() >= (1 << 16)) {
            write_all(file_, bytes);
            written_ += bytes.size();
            bytes.clear();
        }
    }
    write_all(file_, bytes);
    written_ += bytes.size();
    pieces_.push_back({begin, written_});
    held_.clear();
}

void SortedRows::for_each(const std::function<void(const Satellite&, const LookAngles&)>& take) {
    if (pieces_.empty()) {
        // All of it in one piece: sorted where it is held.
        std::stable_sort(held_.begin(), held_.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
        for (const Row& row : held_) take(row.satellite, row.angles);
        held_.clear();
        return;
    }
    // The rows left over become the last piece, so the merge has only the file to read.
    if (!held_.empty()) write_piece();
    std::vector<PieceReader> readers;
    readers.reserve(pieces_.size());
    for (const Piece& piece : pieces_) readers.emplace_back(file_, piece.begin, piece.end);
    // The lowest key next, the earlier row first among equal keys.
    const auto later = [&readers](std::size_t a, std::size_t b) {
        if (readers[a].key != readers[b].key) return readers[a].key > readers[b].key;
        return readers[a].sequence > readers[b].sequence;
    };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(later)> next(later);
    for (std::size_t i = 0; i < readers.size(); ++i) {
        if (readers[i].next()) next.push(i);
    }
    while (!next.empty()) {
        const std::size_t i = next.top();
        // The index leaves the queue before its reader moves on: changing a key that is still
        // queued would break the queue's order. A reader at its end is not put back.
        next.pop();
        take(readers[i].satellite, readers[i].angles);
        if (readers[i].next()) next.push(i);
    }
}

}  // namespace zenola::field
