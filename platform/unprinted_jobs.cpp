/*
 * Saves the bytes of a report that was not printed as a new file in a folder under the user's data
 * directory, and queues a message saying where it went or why it was lost. keep_unprinted_job
 * hands the bytes to keep_in_unprinted_folder, which makes the folder, claims an unused name and
 * writes the file. The result holds either a path or an error, and that decides the message. The
 * helpers leave their cause in errno, so it has to be read before another call changes it.
 */
#include "platform/unprinted_jobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/session.h"

namespace zenola::platform {
namespace {

// An unset variable and an empty one both come back as "".
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Makes every missing folder of `path`, as mkdir -p does.
bool make_folders(const std::string& path) {
    // The search starts at 1 to skip the leading slash: /a/b makes /a, then /a/b, where no further
    // slash is found and the whole path is the last prefix.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

std::string file_name(std::time_t when, int attempt) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    std::string result = name;
    // GCC 12 at -O3 warns of an overlapping copy inside std::string for this literal,
    // that cannot overlap (a false positive of GCC 12); clang has no -Wrestrict.
#ifndef __clang__
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // The first attempt carries no number; the second gets -2 before .prn, so jobs kept within the
    // same second have different names.
    if (attempt > 1) result += "-" + std::to_string(attempt);
#ifndef __clang__
#pragma GCC diagnostic pop
#endif
    return result + ".prn";
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // One write may take only part of the bytes, so the loop drops what was taken and goes on;
        // a signal's interruption is retried.
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string unprinted_folder() {
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    std::string base = environment("XDG_DATA_HOME");
    if (base.empty() || base.front() != '/') {
        const std::string home = environment("HOME");
        base = (home.empty() ? std::string("/tmp") : home) + "/.local/share";
    }
    return base + "/zenola/unprinted";
}

KeptFile keep_in_unprinted_folder(std::string_view bytes, std::time_t when) {
    const std::string folder = unprinted_folder();
    if (!make_folders(folder)) return {"", "cannot make " + folder + ": " + std::strerror(errno)};
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string path = folder + "/" + file_name(when, attempt);
        // O_EXCL makes an existing name fail with EEXIST, which moves on to the next attempt
        // instead of overwriting an earlier job.
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {"", "cannot create " + path + ": " + std::strerror(errno)};
        const bool written = write_all(fd, bytes);
        // Saved here because close and unlink may change errno.
        const int write_errno = errno;
        // A failing close also counts as a failed write, and the incomplete file is removed.
        if (close(fd) != 0 || !written) {
            const std::string why = std::strerror(written ? errno : write_errno);
            unlink(path.c_str());
            return {"", "cannot write " + path + ": " + why};
        }
        return {path, ""};
    }
    return {"", "no free file name in " + folder};
}

std::string keep_unprinted_job(std::string_view bytes, std::string_view reason) {
    const KeptFile file = keep_in_unprinted_folder(bytes);
    const std::string who = program_name().empty() ? std::string("ZENOLA") : program_name();
    if (file.kept()) {
        tell_after_session(who + ": report not printed (" + std::string(reason) + "); kept in " + file.path);
    } else {
        tell_after_session(who + ": report not printed (" + std::string(reason) + ") and lost: " + file.error);
    }
    // Empty when the job was lost.
    return file.path;
}

}  // namespace zenola::platform
