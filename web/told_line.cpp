/*
 * Takes the kept file's path and the reason out of one told line. The path is found by trying
 * tails of the line against the file system; the reason is then cut by counting back from the
 * line's end, so unprinted_why needs the path found for that same line.
 */
#include "web/told_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zenola::web {
namespace {

constexpr std::string_view not_printed = ": report not printed (";
constexpr std::string_view kept_words = "; kept in ";

bool kept_job(const std::string& file) {
    if (file.size() <= 4 || file.front() != '/' || file.compare(file.size() - 4, 4, ".prn") != 0) return false;
    // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps a FIFO of that
    // name from blocking the open.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    const bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid();
    close(fd);
    return ours;
}

}  // namespace

std::string kept_report_named(std::string_view line) {
    if (line.find(not_printed) == std::string_view::npos) return "";
    for (std::size_t at = line.find(kept_words); at != std::string_view::npos; at = line.find(kept_words, at + 1)) {
        const std::string file(line.substr(at + kept_words.size()));
        if (kept_job(file)) return file;
    }
    return "";
}

std::string unprinted_why(std::string_view line, std::string_view file) {
    const std::size_t found = line.find(not_printed);
    if (found == std::string_view::npos || line.size() < file.size() + kept_words.size()) return "";
    // With "A: report not printed (x); kept in /a.prn", found is 1, start 10 and end 41 - 6 - 10 =
    // 25, giving "not printed (x)".
    const std::size_t start = found + 2 + std::string_view("report ").size();
    const std::size_t end = line.size() - file.size() - kept_words.size();
    return end > start ? std::string(line.substr(start, end - start)) : std::string();
}

}  // namespace zenola::web
