// Every session of the server: found again by id when a page comes back, capped in
// number, and reaped when they end. The server is the reaper of every program its
// sessions start, so none is left running when a session ends.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "web/browser_session.h"

namespace zenola::web {

class SessionRegistry {
public:
    SessionRegistry(boost::asio::io_context& io, SessionSettings settings, std::size_t limit);

    // The session a page asks for by id when there is one (a reload); a new one when the
    // id is unknown, stale or absent, unless the cap is reached; nullptr then, with the
    // reason in `refusal`.
    std::shared_ptr<Session> session_for(std::string_view requested_id, std::shared_ptr<Peer> peer,
                                         std::string& refusal);
    std::shared_ptr<Session> find(std::string_view id) const;
    // The session whose reports a page asks for: a running one, or one that has ended while
    // its page is still open (its reports then come from the unprinted folder).
    std::shared_ptr<Session> find_reports(std::string_view id) const;

    std::size_t count() const { return sessions_.size(); }
    std::size_t limit() const { return limit_; }

    // Hangs up every session; `done` once the last has ended.
    void shut_down(std::function<void()> done);

private:
    void watch_children();
    void reap();
    void ended(Session& session);

    boost::asio::io_context& io_;
    SessionSettings settings_;
    std::size_t limit_;
    boost::asio::signal_set child_signals_;
    std::shared_ptr<ReportsWatch> reports_watch_;
    std::map<std::string, std::shared_ptr<Session>, std::less<>> sessions_;
    std::map<std::string, std::weak_ptr<Session>, std::less<>> ended_sessions_;  // held by their pages
    std::function<void()> when_empty_;
};

}  // namespace zenola::web
