// One tab's run of the suite: the launcher on a pseudo-terminal of 80 x 25 with the
// settings the zenola command gives it, in a folder of its own, with its tone channel and
// its printed reports; shown in at most one page at a time, and kept a while without one
// so that a reload finds it again.
#pragma once

#include <sys/types.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "web/browser_session_folder.h"
#include "web/peer.h"
#include "web/reports_watch.h"

namespace zenola::web {

// What every session is started with; nothing in it comes from a request.
struct SessionSettings {
    std::string programs;      // the suite's programs folder (ZENOLA.EXE, COMMAND.EXE)
    std::string job_writer;    // the program that keeps each printed job as a file
    std::string folder_base;   // where session folders are made
    std::chrono::seconds reattach_time{30};  // how long a session waits for its page
};

struct Report {
    int number = 0;
    std::string path;
    std::time_t printed = 0;
    std::uintmax_t size = 0;
    bool downloaded = false;
    std::string kept;  // the unprinted folder's file it was kept in, once its session ended
    std::string why;   // why it was kept, when not for want of a download
};

class Session : public std::enable_shared_from_this<Session> {
public:
    using Ended = std::function<void(Session&)>;

    // Starts the launcher; throws std::runtime_error when it cannot be started.
    static std::shared_ptr<Session> start(boost::asio::io_context& io, const SessionSettings& settings,
                                          std::string id, std::shared_ptr<ReportsWatch> reports_watch, Ended ended);
    ~Session();

    const std::string& id() const { return id_; }
    pid_t leader() const { return leader_; }
    bool ending() const { return hung_up_ || leader_gone_; }

    // The page to show the session in from now on (a page already there is told why it
    // lost it). A page that comes back gets the whole screen again.
    void attach(std::shared_ptr<Peer> peer);
    // The page went away: the session waits for it for the reattach time, or only a
    // moment when the page said it was going (a reload comes back at once; a closed tab never).
    void detach(const Peer* peer, bool page_left = false);
    // The server stops: the page's connection is closed once what it was sent has gone out.
    void let_page_go();

    // Keys from the page, written to the terminal; `done` once they are taken.
    void type(std::string keys, std::function<void()> done);

    // The session ends: its programs get the terminal's hang-up and, if they outstay the
    // grace time, are killed.
    void hang_up();
    // The launcher ended (it is a zombie until reaped here): the programs left in its
    // group are killed, the launcher reaped, and the session ends.
    void leader_exited();

    // The bytes of a printed report, as printed (from the unprinted folder once kept there).
    std::optional<std::string> report_bytes(int number) const;
    // The page says the report's printed form reached it whole, `size` bytes: when that is
    // the report's size, it is delivered and not kept when the session ends.
    void report_received(int number, std::uintmax_t size);

private:
    Session(boost::asio::io_context& io, const SessionSettings& settings, std::string id, Ended ended);
    void spawn();
    void read_terminal();
    void forward_terminal(std::string bytes);
    void read_tones();
    void read_notices();
    // What the channel holds now; false once every program has closed it.
    bool take_waiting_notices();
    void take_notices(const char* bytes, std::size_t size);
    void told(const std::string& line);
    void add_report(const std::string& name);
    void send_event(const std::string& json);
    void finish();

    boost::asio::io_context& io_;
    SessionSettings settings_;
    std::string id_;
    Ended ended_;
    std::unique_ptr<SessionFolder> folder_;
    std::string reports_folder_;
    pid_t leader_ = 0;

    boost::asio::posix::stream_descriptor terminal_;
    boost::asio::posix::stream_descriptor tones_;
    // The lines the session's programs tell for after the session (a report kept unprinted,
    // an error report): their terminal may be gone by then, so they come here instead.
    boost::asio::posix::stream_descriptor notices_;
    std::shared_ptr<ReportsWatch> reports_watch_;
    int watch_number_ = -1;
    boost::asio::steady_timer wait_for_page_;
    boost::asio::steady_timer grace_;

    // The page's connection owns its session, not the other way round: a session and its
    // page never keep each other alive once the connection's last handler has gone.
    std::weak_ptr<Peer> peer_;
    bool ever_attached_ = false;
    bool terminal_paused_ = false;  // output waits for a page to send it to
    bool terminal_closed_ = false;
    bool hung_up_ = false;
    bool leader_gone_ = false;
    bool finished_ = false;

    std::vector<char> terminal_buffer_ = std::vector<char>(16384);
    std::vector<char> tone_buffer_ = std::vector<char>(1024);
    std::string notice_line_;
    std::string held_output_;  // read while no page was there
    std::string tone_line_;
    std::map<int, Report> reports_;
    int next_report_ = 1;
};

}  // namespace zenola::web
