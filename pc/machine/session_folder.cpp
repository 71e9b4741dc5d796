/*
 * Writes the owner's process id into a folder name, reads it back strictly, and sweeps a base
 * directory with the result. The sweep checks an entry's name, then its process, then its file
 * type and user, and a failed check leaves that entry untouched.
 */
#include "pc/machine/session_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zenola::pc {
namespace {

constexpr std::string_view prefix = "zenola-";
constexpr std::string_view machine_file = "machine";

}  // namespace

std::string session_folder_template(const std::string& base, pid_t owner) {
    return base + "/" + std::string(prefix) + std::to_string(owner) + "-XXXXXX";
}

pid_t session_folder_owner(std::string_view name) {
    if (name.substr(0, prefix.size()) != prefix) return 0;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    // The digits of the process id, then the six characters mkdtemp chose.
    if (dash == 0 || dash == std::string_view::npos || dash > 9 || name.size() - dash - 1 != 6) return 0;
    // At most nine digits get here, so the largest value, 999999999, fits a 32-bit pid_t without
    // overflow.
    pid_t pid = 0;
    for (char c : name.substr(0, dash)) {
        if (c < '0' || c > '9') return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

bool process_gone(pid_t pid) {
    const int saved = errno;
    // Signal 0 delivers nothing and only checks; a process of another user fails with EPERM and so
    // counts as present.
    const bool gone = kill(pid, 0) != 0 && errno == ESRCH;
    errno = saved;
    return gone;
}

void remove_stale_session_folders(const std::string& base) {
    DIR* folder = opendir(base.c_str());
    if (folder == nullptr) return;
    const int base_fd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        const pid_t owner = session_folder_owner(entry->d_name);
        if (owner <= 0 || !process_gone(owner)) continue;
        struct stat info {};
        // The entry itself is examined, so a link to a directory fails S_ISDIR.
        if (fstatat(base_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != getuid()) {
            continue;
        }
        const int session_fd = openat(base_fd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (session_fd < 0) continue;
        // The result is ignored, so a folder that has already lost its machine file still goes
        // below.
        unlinkat(session_fd, std::string(machine_file).c_str(), 0);
        close(session_fd);
        unlinkat(base_fd, entry->d_name, AT_REMOVEDIR);  // fails, and keeps it, when anything else is in it
    }
    closedir(folder);
}

}  // namespace zenola::pc
