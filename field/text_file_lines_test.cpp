// The checked line reader over real files: line ends of either kind, a last line without
// one, lines across the reader's blocks, the longest line allowed and one byte more.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "field/text_file_lines.h"
#include "pc/testing/scratch_folder.h"

namespace zenola::field {
namespace {

// A file of the given bytes in a scratch folder of the test's own, under TMPDIR.
class TempFile {
public:
    // Binary mode keeps "\r\n" and lone "\n" on disk exactly as given, which the line end cases
    // depend on. A constructor cannot use ASSERT_NE, which returns from its function with a value
    // expression, so a failed open is recorded by EXPECT_NE and the plain return keeps the null
    // file from fwrite.
    explicit TempFile(const std::string& bytes) : path_(folder_.path() + "/lines") {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return;
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }
    std::string path() const { return path_; }

private:
    // Declared before path_, because members are initialised in declaration order and path_ is
    // built from folder_.path().
    ScratchFolder folder_{"zenola-lines"};
    std::string path_;
};

struct Read {
    std::vector<std::string> lines;
    std::string fault;
};

// Runs one reader over the bytes until next() gives false, then takes the fault, which is empty if
// the file simply ended. Each view is copied into a string before the next call, so the result
// does not depend on how long a view stays valid.
Read read_all(const std::string& bytes) {
    TempFile file(bytes);
    TextFileLines lines(file.path());
    Read read;
    std::string_view line;
    while (lines.next(line)) read.lines.emplace_back(line);
    read.fault = lines.fault();
    // The scratch path differs between runs, so it is dropped by its length; this relies on the
    // fault starting with the path exactly as given.
    if (!read.fault.empty()) read.fault.erase(0, file.path().size());  // the rest: ":LINE: what"
    return read;
}

TEST(TextFileLines, GivesEachLineWithoutItsEnd) {
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Exactly at the limit of 4096 bytes. In the last case it stands once before "\r\n", where the
    // two bytes of the line end must not count, and once as a last line without an end.
    const std::string longest(TextFileLines::longest_line, 'x');
    for (const auto& c : {Case{"empty", "", {}}, Case{"unix", "a\nb\n", {"a", "b"}},
                          Case{"windows", "a\r\n\r\nb\r\n", {"a", "", "b"}}, Case{"no last end", "a\nb", {"a", "b"}},
                          Case{"tabs and UTF-8", "\tT\xC3\x9CRK\n", {"\tT\xC3\x9CRK"}},
                          Case{"the longest line", longest + "\r\n" + longest, {longest, longest}}}) {
        const Read read = read_all(c.bytes);
        EXPECT_EQ(read.fault, "") << c.label;
        EXPECT_EQ(read.lines, c.lines) << c.label;
    }
}

TEST(TextFileLines, ReadsLinesAcrossItsBlocks) {
    std::string bytes;
    std::vector<std::string> expected;
    // The run of 0 to 96 spaces makes lines of 21 to 117 bytes, about 1.4 MB in all, so block
    // edges fall at shifting places within the lines.
    for (int i = 0; i < 20000; ++i) {
        expected.push_back("FREQUENCY = " + std::to_string(10700000 + i) + std::string(std::size_t(i % 97), ' ') + "#");
        bytes += expected.back() + "\n";
    }
    const Read read = read_all(bytes);
    EXPECT_EQ(read.fault, "");
    EXPECT_EQ(read.lines, expected);
}

TEST(TextFileLines, RefusesALineTooLongOrNotText) {
    struct Case {
        std::string bytes;
        const char* fault;
    };
    // The first case is one byte over the limit: 4097 letters, of which the message repeats 40. An
    // escape counts as one of those 40 characters, so "\x01" is followed by 39 letters. U+0085 is
    // shown as \x85, its code point, though it takes two bytes in the file, while the malformed
    // bytes ED A0 80 are escaped one by one.
    for (const auto& c : {Case{"ok\n" + std::string(TextFileLines::longest_line + 1, 'y') + "\n",
                               ":2: the line is longer than 4096 bytes: \"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy...\""},
                          // A long line's own fault is told before its length (/dev/zero's NUL).
                          Case{"\x01" + std::string(20000, 'z'),
                               ":1: a control character (U+0001) at byte 1: \"\\x01zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\""},
                          Case{"ok\nbad\rline\n", ":2: a control character (U+000D) at byte 4: \"bad\\x0dline\""},
                          Case{"a\xC2\x85z\n", ":1: a control character (U+0085) at byte 2: \"a\\x85z\""},
                          Case{"\xED\xA0\x80\n", ":1: a byte that is not UTF-8 text at byte 1: \"\\xed\\xa0\\x80\""},
                          Case{"\xE2\x81\xA6x\n", ":1: a bidirectional control character (U+2066) at byte 1: \"\\u2066x\""}}) {
        EXPECT_EQ(read_all(c.bytes).fault, c.fault);
    }
    // Constructing the reader on a missing file does not throw; the failure shows as false from
    // next(), and the fault then has no line number.
    TextFileLines missing("/nonexistent/table");
    std::string_view line;
    EXPECT_FALSE(missing.next(line));
    EXPECT_EQ(missing.fault(), "/nonexistent/table: cannot be read: No such file or directory");
}

}  // namespace
}  // namespace zenola::field
