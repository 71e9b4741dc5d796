// The lines of a data file that goes into the outputs (a scan table), read in large blocks
// and checked as they come: a line must be UTF-8 text without NUL, control characters (a
// tab aside, and a carriage return before the line's end) or bidirectional controls, and at
// most `longest_line` bytes long. A file breaking any of this is refused outright, its bad
// text shown cut short and escaped, so that the message itself is safe on a terminal.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zenola::field {

class TextFileLines {
public:
    static constexpr std::size_t longest_line = 4096;

    // Opens the file; fault() tells when it cannot be read.
    explicit TextFileLines(std::string path);
    ~TextFileLines();
    TextFileLines(const TextFileLines&) = delete;
    TextFileLines& operator=(const TextFileLines&) = delete;

    // The next line, without its line end; false at the end of the file or at a fault.
    bool next(std::string_view& line);

    // The number of the line last given, from 1.
    std::size_t number() const { return number_; }

    // "FILE:LINE: what is wrong", or "FILE: cannot be read: why"; empty while there is none.
    const std::string& fault() const { return fault_; }

    const std::string& path() const { return path_; }

private:
    bool fill();
    void set_fault(const std::string& what);

    std::string path_;
    int descriptor_ = -1;
    std::unique_ptr<char[]> buffer_;  // made at the first read
    std::size_t begin_ = 0, end_ = 0;  // the unread part of the buffer
    bool at_end_ = false;
    std::size_t number_ = 0;
    std::string fault_;
};

// What is wrong with a line's text (without its line end), empty when nothing is.
std::string text_line_fault(std::string_view line);

// The text cut to `longest` bytes, every byte outside printable ASCII written \xNN, in
// double quotes, an ellipsis after it when it was cut.
std::string shown_cut_short(std::string_view text, std::size_t longest = 40);

}  // namespace zenola::field
