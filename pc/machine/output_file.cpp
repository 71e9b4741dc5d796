#include "pc/machine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

namespace zenola::pc {
namespace {

constexpr int open_flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

void pause_ms(int ms) {
    const timespec pause{0, ms * 1'000'000L};
    nanosleep(&pause, nullptr);
}

// Opening a FIFO for writing without blocking fails with ENXIO while no one reads it.
int open_waiting_for_reader(const std::string& path, int flags) {
    constexpr int step_ms = 20;
    for (int waited = 0;; waited += step_ms) {
        const int fd = open(path.c_str(), flags, 0644);
        if (fd >= 0 || errno != ENXIO || waited >= fifo_reader_wait_ms) return fd;
        pause_ms(step_ms);
    }
}

// The checks on an output once it is open; writes then block as for any file.
OpenedOutput accept(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        const int error = errno;
        close(fd);
        return std::string(std::strerror(error));
    }
    if (S_ISREG(info.st_mode) && info.st_uid != geteuid()) {
        close(fd);
        return std::string("it belongs to another user");
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::string open_failure(int error) {
    if (error == ENXIO) return "it is a FIFO that no program reads";
    return std::strerror(error);
}

}  // namespace

OpenedOutput open_output(const std::string& path) {
    if (path.empty()) return std::string(std::strerror(ENOENT));
    const int fd = open_waiting_for_reader(path, open_flags | O_CREAT);
    if (fd < 0) return open_failure(errno);
    return accept(fd);
}

// Where a symbolic link whose target is missing points, or nothing for any other path.
std::optional<std::string> link_target(const std::string& path) {
    char target[4096];
    const ssize_t length = readlink(path.c_str(), target, sizeof target - 1);
    if (length <= 0) return std::nullopt;
    const std::string named(target, static_cast<std::size_t>(length));
    const auto slash = path.rfind('/');
    if (named.front() == '/' || slash == std::string::npos) return named;
    return path.substr(0, slash + 1) + named;
}

OpenedOutput check_output(const std::string& path) {
    if (path.empty()) return std::string(std::strerror(ENOENT));
    std::string missing = path;
    const int fd = open_waiting_for_reader(path, open_flags);
    if (fd >= 0) return accept(fd);
    if (errno != ENOENT) return open_failure(errno);
    // A link to a file still to be made: the file is made where the link points.
    for (int links = 0; links < 8; ++links) {
        const auto target = link_target(missing);
        if (!target) break;
        missing = *target;
    }
    const int created = open(missing.c_str(), open_flags | O_CREAT | O_EXCL, 0644);
    if (created < 0) return open_failure(errno);
    close(created);
    unlink(missing.c_str());
    return -1;
}

bool write_whole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace zenola::pc
