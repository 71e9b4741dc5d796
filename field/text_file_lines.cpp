#include "field/text_file_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "unicode/utf8.h"

namespace zenola::field {
namespace {

// Room for the longest line twice over, so that a partial line always leaves room to read.
constexpr std::size_t block_size = 4 * TextFileLines::longest_line;

std::string code_point_text(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// Marks that change the direction text is shown in: embeddings, overrides, isolates and
// the invisible marks. In a name or a message they can make text read as other text.
bool is_bidi_control(std::uint32_t code) {
    return code == 0x061c || code == 0x200e || code == 0x200f || (code >= 0x202a && code <= 0x202e) ||
           (code >= 0x2066 && code <= 0x2069);
}

}  // namespace

std::string shown_cut_short(std::string_view text, std::size_t longest) {
    std::string shown = "\"";
    const bool cut = text.size() > longest;
    for (const char c : text.substr(0, longest)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '"' && byte != '\\') {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    shown += cut ? "\"\u2026" : "\"";
    return shown;
}

std::string text_line_fault(std::string_view line) {
    if (line.size() > TextFileLines::longest_line) {
        return "the line is longer than " + std::to_string(TextFileLines::longest_line) + " bytes: " + shown_cut_short(line);
    }
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7f) {
            ++i;
            continue;
        }
        if (c == '\t') {
            ++i;
            continue;
        }
        if (c == 0) return "a NUL byte in " + shown_cut_short(line);
        if (c < 0x20 || c == 0x7f) return "a control character (" + code_point_text(c) + ") in " + shown_cut_short(line);
        const unicode::Utf8Character character = unicode::decode_utf8(line.substr(i));
        if (character.kind != unicode::Utf8Character::Kind::character) return "not UTF-8 text: " + shown_cut_short(line);
        const std::uint32_t code = character.code;
        const std::size_t length = character.length;
        if (code < 0xa0) return "a control character (" + code_point_text(code) + ") in " + shown_cut_short(line);
        if (is_bidi_control(code)) return "a bidirectional control (" + code_point_text(code) + ") in " + shown_cut_short(line);
        i += length;
    }
    return {};
}

TextFileLines::TextFileLines(std::string path) : path_(std::move(path)) {
    descriptor_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor_ < 0) fault_ = path_ + ": cannot be read: " + std::strerror(errno);
}

TextFileLines::~TextFileLines() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

void TextFileLines::set_fault(const std::string& what) { fault_ = path_ + ":" + std::to_string(number_) + ": " + what; }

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
            end_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got == 0) {
            at_end_ = true;
            return false;
        }
        if (errno != EINTR) {
            fault_ = path_ + ": cannot be read: " + std::strerror(errno);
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
            set_fault(text_line_fault(std::string_view(start, at)));
            return false;
        }
        line = std::string_view(start, at);
        begin_ += at + (ended ? 1 : 0);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!plain || line.size() > longest_line) {
            const std::string fault = text_line_fault(line);
            if (!fault.empty()) {
                set_fault(fault);
                return false;
            }
        }
        return true;
    }
}

}  // namespace zenola::field
