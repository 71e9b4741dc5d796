/*
 * Finds a place on disk for a print job and creates a new file there, trying up to three folders
 * in turn. create_kept_file walks the places, building the first folder if needed, and create_in
 * picks a free name inside one. keep_in_unprinted_folder writes a whole job through a JobFile and
 * reports either a path or an error, never both; unprinted_job_notice turns that result into the
 * user's line.
 */
#include "pc/printing/unprinted_jobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/machine/session.h"
#include "pc/printing/job_file.h"

namespace zenola::pc {
namespace {

// An unset variable and an empty one both come back as "", so callers need a single test.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Makes every missing folder of `path`, as mkdir -p does.
bool make_folders(const std::string& path) {
    // The search starts at 1 to pass over the leading slash, which would give an empty first
    // prefix. "/a/b" is made as "/a", then "/a/b" when no slash is left.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // EEXIST is the normal case for upper folders. On another failure errno is left as mkdir
        // set it, for create_kept_file to put in its message.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// The first attempt has no number: "1989-06-07_14-15-00.prn", then "1989-06-07_14-15-00-2.prn".
std::string file_name(std::time_t when, int attempt) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S", &local);
    std::string result = name;
    if (attempt > 1) result += "-" + std::to_string(attempt);
    return result + ".prn";
}

// The folder that holds the session's folder.
std::string session_folder_parent() {
    const std::string folder = session_folder();
    const std::size_t name = folder.rfind('/');
    // "/run/x/s" gives "/run/x"; a name with no slash, or directly under the root, gives "", which
    // the caller skips.
    return name == std::string::npos || name == 0 ? "" : folder.substr(0, name);
}

// A new file in `folder` whose name begins with `prefix`, or why not.
NewKeptFile create_in(const std::string& folder, const std::string& prefix, std::time_t when) {
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string path = folder + "/" + prefix + file_name(when, attempt);
        // Readable too: should its disk refuse the job later, what it holds is copied on.
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        // O_EXCL makes the check for a free name and the creation one step, so two programs cannot
        // end up with the same file. Only EEXIST is worth another number; any other error would
        // meet each name alike.
        if (fd >= 0) return {fd, path, "", 0};
        if (errno != EEXIST) return {-1, "", "cannot create " + path + ": " + std::strerror(errno), 0};
    }
    return {-1, "", "no free file name in " + folder, 0};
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

NewKeptFile create_kept_file(std::time_t when, int first_place) {
    NewKeptFile first;
    for (int place = first_place < 0 ? 0 : first_place; place < kept_file_places; ++place) {
        NewKeptFile file;
        if (place == 0) {
            const std::string folder = unprinted_folder();
            if (make_folders(folder)) {
                file = create_in(folder, "", when);
            } else {
                file.error = "cannot make " + folder + ": " + std::strerror(errno);
            }
        } else {
            const std::string folder = place == 1 ? session_folder_parent() : environment("TMPDIR");
            // A place that is unset or relative is passed over without recording an error.
            if (folder.empty() || folder.front() != '/') continue;
            file = create_in(folder, "zenola-unprinted-", when);
        }
        file.place = place;
        if (file.fd >= 0) return file;
        // Later failures are dropped, so the user hears about the folder where the job was meant
        // to go.
        if (first.error.empty()) first = file;
    }
    // Reached when no place was really tried, for example from place 1 on with both remaining
    // folders unset.
    if (first.error.empty()) first.error = "no place to keep it";
    return first;
}

KeptFile keep_in_unprinted_folder(std::string_view bytes, std::time_t when) {
    JobFile file;
    if (!file.create(when)) return {"", file.error()};
    if (!file.append(bytes) || !file.keep()) {
        // Removes a partly written file, so that a job reported as lost leaves no fragment behind.
        file.discard();
        return {"", file.error()};
    }
    return {file.path(), ""};
}

std::string unprinted_job_notice(std::string_view who, std::string_view reason, const KeptFile& file) {
    std::string line = std::string(who) + ": report not printed (" + std::string(reason) + ")";
    return line + (file.kept() ? "; kept in " + file.path : " and lost: " + file.error);
}

}  // namespace zenola::pc
