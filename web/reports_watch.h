// The reports folders of every session, watched through one inotify instance: a report
// appears in its folder under its final name once whole, and the folder's session is told
// its name. One instance for all, since closing one makes the kernel wait for a grace
// period (milliseconds each): an instance a session made the end of 200 sessions take seconds.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zenola::web {

class ReportsWatch : public std::enable_shared_from_this<ReportsWatch> {
public:
    using Added = std::function<void(const std::string& name)>;

    // Throws std::runtime_error when the kernel gives no watch.
    static std::shared_ptr<ReportsWatch> start(boost::asio::io_context& io);

    // Watches `folder` for files moved into it (names starting with '.' are not told);
    // returns the watch's number. Throws std::runtime_error when it cannot.
    int watch(const std::string& folder, Added added);
    void unwatch(int number);

private:
    explicit ReportsWatch(boost::asio::io_context& io) : events_(io) {}
    void read();

    boost::asio::posix::stream_descriptor events_;
    std::vector<char> buffer_ = std::vector<char>(8192);
    std::map<int, Added> watches_;
};

}  // namespace zenola::web
