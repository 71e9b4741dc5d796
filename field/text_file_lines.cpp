#include "field/text_file_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zenola::field {
namespace {

// Room for the longest line twice over, so that a partial line always leaves room to read.
constexpr std::size_t block_size = 4 * TextFileLines::longest_line;

bool write_all(int descriptor, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

TextFileLines::TextFileLines(std::string path) : path_(std::move(path)) {
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) fault_ = escaped_text(path_) + ": cannot be read: " + std::strerror(errno);
}

TextFileLines::TextFileLines(std::string path, int descriptor, int copy)
    : path_(std::move(path)), descriptor_(descriptor), owned_(false), copy_(copy) {}

TextFileLines::~TextFileLines() {
    if (owned_ && descriptor_ >= 0) ::close(descriptor_);
}

void TextFileLines::set_fault(const std::string& what) {
    fault_ = escaped_text(path_) + ":" + std::to_string(number_) + ": " + what;
}

bool TextFileLines::fill() {
    // The unread part (less than a line) moves to the buffer's start, and the rest of the
    // buffer is read into: a block always holds a whole line.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(block_size);
    if (begin_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    for (;;) {
        const ssize_t got = ::read(descriptor_, buffer_.get() + end_, block_size - end_);
        if (got > 0) {
            if (copy_ >= 0 && !write_all(copy_, buffer_.get() + end_, static_cast<std::size_t>(got))) {
                fault_ = std::strerror(errno);
                copy_failed_ = true;
                return false;
            }
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            at_end_ = true;
            return false;
        }
        if (errno != EINTR) {
            fault_ = escaped_text(path_) + ": cannot be read: " + std::strerror(errno);
            return false;
        }
    }
}

bool TextFileLines::next(std::string_view& line) {
    if (!fault_.empty()) return false;
    std::size_t scanned = 0;  // bytes of the coming line already seen to be plain text
    bool plain = true;        // nothing but printable ASCII and tabs in them
    for (;;) {
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        // One pass finds the line's end and whether it is plain text, the common case; a
        // line with anything else is checked in full below.
        std::size_t at = scanned;
        for (; at < available; ++at) {
            const auto c = static_cast<unsigned char>(start[at]);
            if (c == '\n') break;
            if ((c < 0x20 && c != '\t') || c >= 0x7f) plain = false;
        }
        scanned = at;
        const bool ended = at < available;
        // A line may end in a carriage return besides its longest length.
        const bool too_long = at > longest_line + 1;
        if (!ended && !at_end_ && !too_long) {
            if (!fill() && !fault_.empty()) return false;
            continue;
        }
        if (!ended && at == 0) return false;  // the end, after a last line end
        ++number_;
        if (too_long) {
            set_fault(line_fault(std::string_view(start, at)));
            return false;
        }
        line = std::string_view(start, at);
        begin_ += at + (ended ? 1 : 0);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!plain || line.size() > longest_line) {
            const std::string fault = line_fault(line);
            if (!fault.empty()) {
                set_fault(fault);
                return false;
            }
        }
        return true;
    }
}

}  // namespace zenola::field
