/*
 * Tells each reports folder's callback of files renamed into it. One read is pending at a time;
 * its handler walks the batch of events, finds each callback by watch number and starts the next
 * read. The pending read owns a reference to the object, so it lives until a read fails.
 */
#include "web/reports_watch.h"

#include <sys/inotify.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace zenola::web {

std::shared_ptr<ReportsWatch> ReportsWatch::start(boost::asio::io_context& io) {
    std::shared_ptr<ReportsWatch> watch(new ReportsWatch(io));
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) throw std::runtime_error(std::string("cannot watch the sessions' reports: ") + std::strerror(errno));
    watch->events_.assign(fd);
    // Not possible in the constructor: shared_from_this needs an owner first.
    watch->read();
    return watch;
}

int ReportsWatch::watch(const std::string& folder, Added added) {
    // Only renames count, so a file still being written is not told. The same folder watched again
    // gives the same number, and the new callback replaces the old.
    const int number = inotify_add_watch(events_.native_handle(), folder.c_str(), IN_MOVED_TO);
    if (number < 0) throw std::runtime_error("cannot watch the reports folder " + folder + ": " + std::strerror(errno));
    watches_[number] = std::move(added);
    return number;
}

void ReportsWatch::unwatch(int number) {
    if (watches_.erase(number) != 0) inotify_rm_watch(events_.native_handle(), number);
}

void ReportsWatch::read() {
    events_.async_read_some(boost::asio::buffer(buffer_), [self = shared_from_this()](const boost::system::error_code& error,
                                                                                     std::size_t n) {
        if (error) return;
        std::size_t at = 0;
        while (at + sizeof(inotify_event) <= n) {
            inotify_event event;
            // Copied out because the buffer promises no alignment at this offset.
            std::memcpy(&event, self->buffer_.data() + at, sizeof event);
            const char* name = self->buffer_.data() + at + sizeof event;
            const auto found = self->watches_.find(event.wd);
            if (found != self->watches_.end() && event.len > 0 && name[0] != '.') {
                const auto added = found->second;  // it may unwatch itself
                // The kernel pads the name with nulls, and len counts the padding.
                added(std::string(name, strnlen(name, event.len)));
            }
            at += sizeof event + event.len;
        }
        self->read();
    });
}

}  // namespace zenola::web
