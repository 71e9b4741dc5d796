/*
 * Moves a job file into the user's unprinted folder without replacing one already there. A hard
 * link is tried first, since it either claims a free name with the whole content or fails; where
 * linking is not possible, the name is claimed with an empty file and the content copied in. The
 * job's old name is removed only after one of these has worked.
 */
#include "web/unprinted_jobs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace zenola::web {
namespace {

bool make_folders(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // Asks for the result rather than the error, so a folder that existed before counts as
    // success.
    return std::filesystem::is_directory(path, error);
}

std::string name_for(std::time_t when, int attempt) {
    std::tm local{};
    localtime_r(&when, &local);
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d-%H%M%S", &local);
    std::string text = name;
    // The first attempt has the bare time; the second in the same second ends in -1.prn.
    if (attempt > 0) text += "-" + std::to_string(attempt);
    return text + ".prn";
}

}  // namespace

std::string unprinted_folder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    // A relative XDG_DATA_HOME is ignored, as an unset one is.
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr && home[0] != '\0' ? home : "/tmp") + "/.local/share";
    }
    return base + "/zenola/unprinted";
}

std::optional<std::string> keep_unprinted_job(const std::string& job_path, std::time_t when) {
    const std::string folder = unprinted_folder();
    if (!make_folders(folder)) return std::nullopt;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string target = folder + "/" + name_for(when, attempt);
        // A name already taken is never written over: another job was kept in that second.
        if (link(job_path.c_str(), target.c_str()) == 0) {
            chmod(target.c_str(), 0600);
            unlink(job_path.c_str());
            return target;
        }
        if (errno == EEXIST) continue;
        // Another file system or a refusal to link leads to the copy below; other errors end the
        // attempt.
        if (errno != EXDEV && errno != EPERM) return std::nullopt;
        const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        close(fd);
        std::error_code error;
        // The target exists by now, made just above to claim the name, so the copy has to be
        // allowed to overwrite it.
        std::filesystem::copy_file(job_path, target, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            unlink(target.c_str());
            return std::nullopt;
        }
        unlink(job_path.c_str());
        return target;
    }
    return std::nullopt;
}

}  // namespace zenola::web
