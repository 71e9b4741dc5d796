// The lines of a data file that goes into the outputs (a scan table, a user's catalogue),
// read in large blocks and checked as they come: a line must be UTF-8 text without NUL,
// control characters (a tab aside, and a carriage return before the line's end),
// bidirectional controls or line separators, and at most `longest_line` bytes long
// (line_fault of untrusted_text.h). A file breaking any of this is refused outright, its
// bad text shown cut short and escaped, so that the message itself is safe on a terminal.
// Memory stays one block whatever the file: an endless line is refused at the limit. What
// is read may be copied on to a second descriptor as it passes, so that a pipe can be
// read again from the copy.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "field/untrusted_text.h"

namespace zenola::field {

class TextFileLines {
public:
    static constexpr std::size_t longest_line = field::longest_line;

    // Opens the file; fault() tells when it cannot be read.
    explicit TextFileLines(std::string path);
    // Reads `descriptor` (not owned) from where it stands, named `path` in the faults; each
    // byte read is written to `copy` too when it is not -1.
    TextFileLines(std::string path, int descriptor, int copy);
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

    // Whether the fault is that the copy could not be written (the machine's, not the file's).
    bool copy_failed() const { return copy_failed_; }

private:
    bool fill();
    void set_fault(const std::string& what);

    std::string path_;
    int descriptor_ = -1;
    bool owned_ = true;
    int copy_ = -1;
    bool copy_failed_ = false;
    std::unique_ptr<char[]> buffer_;  // made at the first read
    std::size_t begin_ = 0, end_ = 0;  // the unread part of the buffer
    bool at_end_ = false;
    std::size_t number_ = 0;
    std::string fault_;
};

}  // namespace zenola::field
