/*
 * Keeps the bytes of a job that failed to print in a new file and words a message saying where
 * they went. The ordinary path makes the folders, opens the first free name and writes, using
 * strings throughout. The signal path works on fixed buffers that prepare_keeping_on_signal must
 * have filled earlier, because a handler may not allocate or convert local time. Both open with
 * O_EXCL, so an existing file is never overwritten, and both write through write_all.
 */
#include "console/printing/unprinted_jobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "console/machine/session.h"

namespace zenola::platform {
namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Makes every missing folder of `path`, as mkdir -p does.
bool make_folders(const std::string& path) {
    // The search starts at 1 so that the root slash does not give an empty prefix: "/a/b" makes
    // "/a" and then, when find returns npos, the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// Names have a resolution of one second, so jobs kept in the same second differ by `attempt`
// alone: 1 adds nothing, 2 adds "-2".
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
    if (attempt > 1) result += "-" + std::to_string(attempt);
#ifndef __clang__
#pragma GCC diagnostic pop
#endif
    return result + ".prn";
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes: if it takes 6 of 10, the last 4 go round again. A
        // result of 0 counts as failure, or the loop could spin forever.
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Worked out beforehand for keep_on_signal.
char signal_folder[4096];
// Being static, it starts zeroed, and keep_on_signal takes an empty first byte to mean that
// nothing was prepared.
char signal_file[4096 + 80];
std::size_t signal_name_end = 0;  // where ".prn" starts in signal_file
char signal_program[64];

// strlen and memcpy are async-signal-safe; the line is built in a fixed buffer.
void append_text(char* line, std::size_t capacity, std::size_t& length, const char* text) {
    const std::size_t size = std::strlen(text);
    // One byte stays reserved for the terminator and a longer text is cut: capacity 8 with length
    // 5 leaves room for 2 characters. `length` must be below `capacity` on entry, or the
    // subtraction wraps round.
    const std::size_t room = capacity - 1 - length;
    const std::size_t copied = size < room ? size : room;
    std::memcpy(line + length, text, copied);
    length += copied;
    line[length] = '\0';
}

}  // namespace

void prepare_keeping_on_signal(std::time_t when) {
    const std::string folder = unprinted_folder();
    const std::string file = folder + "/" + file_name(when, 1);
    if (file.size() + 8 >= sizeof signal_file) return;
    std::memcpy(signal_folder, folder.c_str(), folder.size() + 1);
    std::memcpy(signal_file, file.c_str(), file.size() + 1);
    // Steps back over the four characters of ".prn", so file_name must go on ending with exactly
    // that.
    signal_name_end = file.size() - 4;
    const std::string who = program_name().empty() ? std::string("ZENOLA") : program_name();
    const std::size_t length = who.size() < sizeof signal_program - 1 ? who.size() : sizeof signal_program - 1;
    std::memcpy(signal_program, who.c_str(), length);
    signal_program[length] = '\0';
}

void keep_on_signal(std::string_view bytes, const char* reason) {
    if (signal_file[0] == '\0') return;
    // The folder and each folder above it, as make_folders does, in place.
    for (char* slash = signal_folder + 1;; ++slash) {
        if (*slash != '/' && *slash != '\0') continue;
        // Each separator becomes a terminator for one mkdir call and is then put back, so that
        // signal_folder is whole again for the message.
        const char was = *slash;
        *slash = '\0';
        mkdir(signal_folder, 0700);
        *slash = was;
        if (was == '\0') break;
    }
    int fd = -1;
    // `attempt` is a character so that it goes into the name without number formatting. Only a
    // taken name leads to another attempt, up to "-9".
    for (char attempt = '1'; attempt <= '9' && fd < 0; ++attempt) {
        if (attempt > '1') {  // "-2.prn" ... "-9.prn" in place of ".prn"
            signal_file[signal_name_end] = '-';
            signal_file[signal_name_end + 1] = attempt;
            std::memcpy(signal_file + signal_name_end + 2, ".prn", 5);
        }
        fd = open(signal_file, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    char line[4096 + 512];
    std::size_t length = 0;
    line[0] = '\0';
    for (const char* piece : {static_cast<const char*>(signal_program), ": report not printed (", reason}) {
        append_text(line, sizeof line, length, piece);
    }
    if (fd >= 0 && write_all(fd, bytes) && close(fd) == 0) {
        append_text(line, sizeof line, length, "); kept in ");
        append_text(line, sizeof line, length, signal_file);
    } else {
        if (fd >= 0) close(fd);
        append_text(line, sizeof line, length, ") and lost: it could not be kept in ");
        append_text(line, sizeof line, length, signal_folder);
    }
    tell_after_session_from_signal(line);
}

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
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return {"", "cannot create " + path + ": " + std::strerror(errno)};
        const bool written = write_all(fd, bytes);
        // close may change errno, so the cause of a failed write is saved first.
        const int write_errno = errno;
        if (close(fd) != 0 || !written) {
            const std::string why = std::strerror(written ? errno : write_errno);
            // Removes the partial file, so that the folder does not hold a truncated job under an
            // ordinary name.
            unlink(path.c_str());
            return {"", "cannot write " + path + ": " + why};
        }
        return {path, ""};
    }
    return {"", "no free file name in " + folder};
}

std::string unprinted_job_notice(std::string_view who, std::string_view reason, const KeptFile& file) {
    std::string line = std::string(who) + ": report not printed (" + std::string(reason) + ")";
    return line + (file.kept() ? "; kept in " + file.path : " and lost: " + file.error);
}

std::string keep_unprinted_job(std::string_view bytes, std::string_view reason) {
    // The file is tried first because the notice needs its outcome. Each failing return leaves
    // `path` empty, and the caller gets that.
    const KeptFile file = keep_in_unprinted_folder(bytes);
    const std::string who = program_name().empty() ? std::string("ZENOLA") : program_name();
    tell_after_session(unprinted_job_notice(who, reason, file));
    return file.path;
}

}  // namespace zenola::platform
