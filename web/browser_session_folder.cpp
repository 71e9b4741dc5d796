/*
 * Makes, locks, empties and sweeps the folders that hold a session's files. A folder is held
 * through an flock on its lock file, and that lock is how a sweep tells a running server's folder
 * from a dead one's. Undelivered reports are copied to the unprinted folder before a sweep removes
 * anything, and a delivered one is known by an empty marker file beside it. Removal is retried,
 * either blocking the caller or on a timer, and both ways end in the same single try.
 */
#include "web/browser_session_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <boost/asio/steady_timer.hpp>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "pc/printing/unprinted_jobs.h"

namespace zenola::web {
namespace {

namespace fs = std::filesystem;

constexpr const char* folder_prefix = "zenola-web-";
constexpr const char* lock_name = "lock";
constexpr const char* delivered_prefix = ".delivered-";
// With the pause below, 100 tries have 99 waits of 10 ms between them, so about one second.
constexpr int removal_tries = 100;
constexpr auto removal_pause = std::chrono::milliseconds(10);

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why + ": " + std::strerror(errno)); }

// A folder of ours by its name and its owner, not a link to elsewhere.
bool session_folder_of_ours(const fs::directory_entry& entry) {
    // The match must be at position 0, so a folder still being made, whose name starts with a dot,
    // is passed over.
    if (entry.path().filename().string().rfind(folder_prefix, 0) != 0) return false;
    struct stat info {};
    return lstat(entry.path().c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

// Keeps what a dead server's session printed and no page took; true when nothing is lost.
bool keep_abandoned_reports(const fs::path& folder) {
    bool all_kept = true;
    std::error_code error;
    const fs::path reports = folder / "reports";
    for (const auto& entry : fs::directory_iterator(reports, error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.' || entry.path().extension() != ".prn") continue;  // partial jobs, markers
        // The marker for "7.prn" is ".delivered-7.prn". It ends in .prn too, and only its leading
        // dot keeps it from being taken for a report above.
        if (fs::exists(reports / (delivered_prefix + name))) continue;
        std::string bytes;
        struct stat info {};
        if (!read_report(entry.path().string(), bytes) || stat(entry.path().c_str(), &info) != 0) {
            std::fprintf(stderr, "zenola: a report of an ended browser session could not be read: %s\n",
                         entry.path().c_str());
            all_kept = false;
            continue;
        }
        // The file's modification time stands in for the time of printing, as the server that knew
        // it is gone.
        const std::string kept = keep_undelivered_report(
            bytes, info.st_mtime, "its browser session's server ended before the report was downloaded");
        if (kept.empty()) all_kept = false;
    }
    return all_kept;
}

}  // namespace

SessionFolder::SessionFolder(const std::string& base) {
    // Made under a name no sweep looks at, locked, and only then given its name: a server
    // starting meanwhile never takes a folder being made for one that runs.
    std::string making = base + "/." + folder_prefix + "XXXXXX";
    if (mkdtemp(making.data()) == nullptr) fail("cannot make a session folder in " + base);
    lock_ = open((making + "/" + lock_name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A throwing constructor runs no destructor, so the half-made folder is removed here, with
    // errno saved because fail() reports it.
    if (lock_ < 0 || flock(lock_, LOCK_EX | LOCK_NB) != 0 || mkdir((making + "/reports").c_str(), 0700) != 0) {
        const int saved = errno;
        std::error_code ignored;
        fs::remove_all(making, ignored);
        errno = saved;
        fail("cannot set up the session folder " + making);
    }
    // Skips the base, the slash and the dot: with base "/srv", "/srv/.zenola-web-Ab12Cd" is cut at
    // 4 + 2 = 6, leaving "zenola-web-Ab12Cd". The lock belongs to the open file, so it survives
    // the rename.
    const std::string named = base + "/" + (making.c_str() + base.size() + 2);
    if (rename(making.c_str(), named.c_str()) != 0) {
        const int saved = errno;
        std::error_code ignored;
        fs::remove_all(making, ignored);
        errno = saved;
        fail("cannot name the session folder " + named);
    }
    path_ = named;
}

SessionFolder::~SessionFolder() { remove(); }

void SessionFolder::remove() {
    for (int tries = 1; !try_remove(); ++tries) {
        if (tries == removal_tries) return abandon();
        std::this_thread::sleep_for(removal_pause);
    }
}

bool SessionFolder::try_remove() {
    // An empty path means the folder was removed or abandoned, so a later call or the destructor
    // does nothing.
    if (path_.empty()) return true;
    std::error_code error;
    fs::remove_all(path_, error);
    // Success is judged by the folder being gone; if that cannot be determined, it counts as a
    // failed try.
    if (fs::exists(path_, error) || error) return false;
    abandon();  // nothing left to let go of but the lock
    return true;
}

namespace {

void remove_in_turn(std::shared_ptr<boost::asio::steady_timer> timer, std::unique_ptr<SessionFolder> folder,
                    int tries) {
    if (folder->try_remove()) return;
    // Abandoning clears the path, so the destructor that follows does not begin a second, blocking
    // round of tries.
    if (tries == removal_tries) return folder->abandon();
    timer->expires_after(removal_pause);
    // Taken before the pointer moves into the handler, which then owns both timer and folder until
    // the next try.
    boost::asio::steady_timer& waiting = *timer;
    // Should the server stop first, the folder's own destructor finishes the removal.
    waiting.async_wait([timer = std::move(timer), folder = std::move(folder), tries](const boost::system::error_code&) mutable {
        remove_in_turn(std::move(timer), std::move(folder), tries + 1);
    });
}

}  // namespace

// The first try runs at once, inside this call; only a failed one waits on the timer.
void remove_in_time(boost::asio::io_context& io, std::unique_ptr<SessionFolder> folder) {
    remove_in_turn(std::make_shared<boost::asio::steady_timer>(io), std::move(folder), 1);
}

void SessionFolder::abandon() {
    path_.clear();
    if (lock_ >= 0) close(lock_);
    lock_ = -1;
}

bool read_report(const std::string& path, std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void mark_delivered(const std::string& report_path) {
    const fs::path report(report_path);
    const fs::path marker = report.parent_path() / (delivered_prefix + report.filename().string());
    // Only the marker's existence counts, so marking a report twice does no harm.
    const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) close(fd);
}

std::string keep_undelivered_report(const std::string& bytes, std::time_t printed, const std::string& reason) {
    // The notice is printed whether or not keeping worked; callers learn of a failure from the
    // empty path.
    const pc::KeptFile kept = pc::keep_in_unprinted_folder(bytes, printed);
    std::fprintf(stderr, "%s\n", pc::unprinted_job_notice("zenola", reason, kept).c_str());
    return kept.kept() ? kept.path : std::string();
}

void sweep_abandoned_session_folders(const std::string& base) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(base, error)) {
        if (!session_folder_of_ours(entry)) continue;
        const int lock = open((entry.path() / lock_name).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (lock < 0) continue;  // not a folder this server makes
        // Held: its server runs. Taken: its server has ended, however it ended.
        if (flock(lock, LOCK_EX | LOCK_NB) == 0 && keep_abandoned_reports(entry.path())) {
            std::error_code ignored;
            fs::remove_all(entry.path(), ignored);
        }
        // Closing gives up the lock only after keeping and removal are over, so two sweeps cannot
        // work on one folder together. A folder with a report that could not be kept stays for a
        // later sweep.
        close(lock);
    }
}

}  // namespace zenola::web
