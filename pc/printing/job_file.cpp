#include "pc/printing/job_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/machine/output_file.h"
#include "pc/printing/unprinted_jobs.h"

namespace zenola::pc {
JobFile::~JobFile() {
    if (fd_ >= 0) close(fd_);
}

bool JobFile::create(std::time_t when) {
    NewKeptFile file = create_kept_file(when);
    if (file.fd < 0) {
        error_ = file.error;
        whole_ = false;
        return false;
    }
    fd_ = file.fd;
    path_ = std::move(file.path);
    return true;
}

bool JobFile::append(std::string_view bytes) {
    if (fd_ < 0 || !whole_) return false;
    if (write_whole(fd_, bytes)) {
        size_ += bytes.size();
        return true;
    }
    error_ = "cannot write " + path_ + ": " + std::strerror(errno);
    whole_ = false;
    // What went in of the piece is cut off again, so the file ends at a whole piece.
    if (ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        const off_t end = lseek(fd_, 0, SEEK_END);
        if (end >= 0) size_ = static_cast<std::uint64_t>(end);
    }
    return false;
}

void JobFile::append_from_signal(std::string_view held, std::uint64_t held_at) {
    if (fd_ < 0 || !whole_) return;
    const off_t end = lseek(fd_, 0, SEEK_END);
    if (end < 0 || static_cast<std::uint64_t>(end) < held_at) return;
    const std::uint64_t in_file = static_cast<std::uint64_t>(end) - held_at;
    if (in_file < held.size()) write_whole(fd_, held.substr(in_file));
}

void JobFile::lose(const std::string& why) {
    if (!whole_) return;
    whole_ = false;
    error_ = why;
}

void JobFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!path_.empty()) unlink(path_.c_str());
}

}  // namespace zenola::pc
