#include "pc/printing/job_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/machine/output_file.h"
#include "pc/printing/unprinted_jobs.h"

namespace zenola::pc {
namespace {

// The first `length` bytes of `from` written to `to`.
bool copy_prefix(int from, int to, std::uint64_t length) {
    char buffer[16384];
    for (std::uint64_t at = 0; at < length;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof buffer, length - at));
        const ssize_t got = pread(from, buffer, wanted, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;  // shorter than it was written: the disk lost some of it
            return false;
        }
        if (!write_whole(to, std::string_view(buffer, static_cast<std::size_t>(got)))) return false;
        at += static_cast<std::uint64_t>(got);
    }
    return true;
}

// The file's bytes, then its name in its folder, on the disk. A folder that cannot be
// flushed (some file systems refuse it) still holds the name the system gave it.
bool flush_to_disk(int fd, const std::string& path) {
    if (fsync(fd) != 0) return false;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
    const int held = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held >= 0) {
        fsync(held);
        close(held);
    }
    return true;
}

}  // namespace

JobFile::~JobFile() {
    if (fd_ >= 0) close(fd_);
}

bool JobFile::create(std::time_t when) {
    began_ = when;
    NewKeptFile file = create_kept_file(when);
    if (file.fd < 0) {
        error_ = file.error;
        whole_ = false;
        return false;
    }
    fd_ = file.fd;
    place_ = file.place;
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
    const std::uint64_t whole_pieces = size_;
    // What went in of the piece is cut off again, so the file ends at a whole piece.
    if (ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        const off_t end = lseek(fd_, 0, SEEK_END);
        if (end >= 0) size_ = static_cast<std::uint64_t>(end);
    }
    if (move_on(whole_pieces, bytes)) return true;
    whole_ = false;
    return false;
}

bool JobFile::keep() {
    if (fd_ < 0 || !whole_) return false;
    if (flush_to_disk(fd_, path_)) return true;
    error_ = "cannot save " + path_ + " on its disk: " + std::strerror(errno);
    if (move_on(size_, {})) return true;
    whole_ = false;
    return false;
}

// The places after this one, in turn, until one takes the file's first `prefix` bytes,
// then `piece`, and (a job complete) keeps them flushed: the file is there from then on.
bool JobFile::move_on(std::uint64_t prefix, std::string_view piece) {
    const bool complete = piece.empty();
    for (int next = place_ + 1; next < kept_file_places; ++next) {
        NewKeptFile file = create_kept_file(began_, next);
        if (file.fd < 0) return false;
        next = file.place;
        if (copy_prefix(fd_, file.fd, prefix) && write_whole(file.fd, piece) &&
            (!complete || flush_to_disk(file.fd, file.path))) {
            close(fd_);
            unlink(path_.c_str());
            fd_ = file.fd;
            place_ = file.place;
            path_ = std::move(file.path);
            size_ = prefix + piece.size();
            error_.clear();
            return true;
        }
        close(file.fd);
        unlink(file.path.c_str());
    }
    return false;
}

void JobFile::append_from_signal(std::string_view held, std::uint64_t held_at) {
    if (fd_ < 0 || !whole_) return;
    const off_t end = lseek(fd_, 0, SEEK_END);
    if (end < 0 || static_cast<std::uint64_t>(end) < held_at) return;
    const std::uint64_t in_file = static_cast<std::uint64_t>(end) - held_at;
    if (in_file < held.size()) write_whole(fd_, held.substr(in_file));
    fsync(fd_);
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
