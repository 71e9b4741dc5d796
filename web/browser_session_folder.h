// A session's folder on disk: made under the server's folder base, holding the session's
// machine and its printed reports, and locked by the server for as long as the server runs
// (the lock goes with the server's process however it ends). A server that starts keeps the
// undelivered reports of folders no running server holds, and removes those folders.
#pragma once

#include <boost/asio/io_context.hpp>
#include <ctime>
#include <memory>
#include <string>

namespace zenola::web {

class SessionFolder {
public:
    // Makes and locks a new folder "zenola-web-XXXXXX" in `base`, with its reports folder;
    // throws std::runtime_error when it cannot.
    explicit SessionFolder(const std::string& base);
    ~SessionFolder();
    SessionFolder(const SessionFolder&) = delete;
    SessionFolder& operator=(const SessionFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string reports() const { return path_ + "/reports"; }
    // Removes the folder and all in it: the caller has kept or delivered its reports first.
    // The session's last programs (its terminal's guardian, which outlives the rest by a
    // moment) may still be making or removing files in it, so a removal that met one of
    // them is tried again until the folder is gone, for a second at most; then the folder
    // is abandoned.
    void remove();
    // One try of that: true when the folder is gone (and let go).
    bool try_remove();
    // Lets go of the folder as it is, for the next server's sweep (something in it could
    // not be kept).
    void abandon();

private:
    std::string path_;
    int lock_ = -1;
};

// Removes `folder` as SessionFolder::remove does, without holding up the rest of `io`'s work:
// each try again waits on a timer of `io`.
void remove_in_time(boost::asio::io_context& io, std::unique_ptr<SessionFolder> folder);

// The bytes of a report file, whole; false when it cannot be read.
bool read_report(const std::string& path, std::string& bytes);

// Records that a report file of a session folder has been delivered to its page, so that
// no later sweep keeps it again.
void mark_delivered(const std::string& report_path);

// Keeps an undelivered report in the unprinted folder and says so on standard error, as
// every program of the suite names a report it could not print. The kept file's path, or ""
// when it could not be kept.
std::string keep_undelivered_report(const std::string& bytes, std::time_t printed, const std::string& reason);

// The reports of session folders in `base` that no running server holds: kept, and the
// folders removed.
void sweep_abandoned_session_folders(const std::string& base);

}  // namespace zenola::web
