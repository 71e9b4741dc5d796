/*
 * Passes gathered text to a stdio stream, turning a short write or failed flush into an exception.
 */
#include "field/output_buffer.h"

#include <cerrno>

namespace zenola::field {

void OutputBuffer::flush() {
    if (!text_.empty() && std::fwrite(text_.data(), 1, text_.size(), stream_) != text_.size()) {
        throw OutputError(errno, std::generic_category());
    }
    text_.clear();
    // Runs even with no text gathered, since the stream may hold earlier bytes.
    if (std::fflush(stream_) != 0) throw OutputError(errno, std::generic_category());
}

void print_text(std::string_view text) {
    OutputBuffer out(stdout);
    out.write(text);
    out.flush();
}

}  // namespace zenola::field
