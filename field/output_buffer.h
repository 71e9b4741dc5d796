// A field command's standard output: text gathered and handed to the stream in large
// pieces, so that a long listing costs few writes; a write the stream does not take whole is
// an error, never lost silently.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

namespace zenola::field {

// The stream did not take what it was given (a full disk, a closed pipe).
struct OutputError : std::system_error {
    using std::system_error::system_error;
};

class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* stream) : stream_(stream) {}
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    void write(std::string_view text) {
        text_.append(text);
        if (text_.size() >= flush_size) flush();
    }
    // Throws OutputError when the stream takes less than it was given.
    void flush();

private:
    static constexpr std::size_t flush_size = 1 << 16;
    std::FILE* stream_;
    std::string text_;
};

// Writes `text` to standard output and flushes it: a command's whole output in one piece,
// such as its --help. Throws OutputError when the stream does not take it all.
void print_text(std::string_view text);

}  // namespace zenola::field
