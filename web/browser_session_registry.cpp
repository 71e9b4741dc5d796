#include "web/browser_session_registry.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>

#include "web/access_token.h"
#include "web/browser_session_folder.h"
#include "web/request_target.h"

namespace zenola::web {

SessionRegistry::SessionRegistry(boost::asio::io_context& io, SessionSettings settings, std::size_t limit)
    : io_(io),
      settings_(std::move(settings)),
      limit_(limit),
      child_signals_(io, SIGCHLD),
      reports_watch_(ReportsWatch::start(io)) {
    // Programs whose parent ended before them come to the server to be reaped.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    watch_children();
    // What an earlier server left behind when it was killed: its reports are kept.
    sweep_abandoned_session_folders(settings_.folder_base);
}

std::shared_ptr<Session> SessionRegistry::find(std::string_view id) const {
    const auto found = sessions_.find(id);
    return found == sessions_.end() ? nullptr : found->second;
}

std::shared_ptr<Session> SessionRegistry::find_reports(std::string_view id) const {
    if (auto session = find(id)) return session;
    const auto found = ended_sessions_.find(id);
    return found == ended_sessions_.end() ? nullptr : found->second.lock();
}

std::shared_ptr<Session> SessionRegistry::session_for(std::string_view requested_id, std::shared_ptr<Peer> peer,
                                                      std::string& refusal) {
    if (is_session_id(requested_id)) {
        if (auto session = find(requested_id); session && !session->ending()) {
            session->attach(std::move(peer));
            return session;
        }
    }
    if (when_empty_) {
        refusal = "The server is shutting down.";
        return nullptr;
    }
    if (sessions_.size() >= limit_) {
        refusal = "No new session: " + std::to_string(limit_) +
                  " sessions are open already, the most this server runs. Close one and reload.";
        return nullptr;
    }
    std::shared_ptr<Session> session;
    try {
        session = Session::start(io_, settings_, random_hex(16), reports_watch_, [this](Session& s) { ended(s); });
    } catch (const std::exception& error) {
        std::fprintf(stderr, "zenola: a session could not be started: %s\n", error.what());
        refusal = "The session could not be started on the server.";
        return nullptr;
    }
    sessions_[session->id()] = session;
    session->attach(std::move(peer));
    return session;
}

void SessionRegistry::watch_children() {
    child_signals_.async_wait([this](const boost::system::error_code& error, int) {
        if (error) return;
        reap();
        watch_children();
    });
}

void SessionRegistry::reap() {
    for (;;) {
        siginfo_t info{};
        // Looked at before it is reaped: a session's launcher must stay a zombie until the
        // rest of its group has been killed, so that its group id cannot be reused.
        if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid == 0) return;
        std::shared_ptr<Session> owner;
        for (const auto& [id, session] : sessions_) {
            if (session->leader() == info.si_pid) owner = session;
        }
        if (owner) {
            owner->leader_exited();
        } else {
            int status = 0;
            waitpid(info.si_pid, &status, 0);
        }
    }
}

void SessionRegistry::ended(Session& session) {
    for (auto it = ended_sessions_.begin(); it != ended_sessions_.end();) {
        it = it->second.expired() ? ended_sessions_.erase(it) : std::next(it);
    }
    const auto found = sessions_.find(session.id());
    if (found != sessions_.end()) {
        ended_sessions_[session.id()] = found->second;
        sessions_.erase(found);
    }
    // While the server runs, the page of an ended session stays connected for its reports;
    // once it stops, the page has been told the session ended and is let go.
    if (when_empty_) session.let_page_go();
    if (sessions_.empty() && when_empty_) {
        auto done = std::move(when_empty_);
        when_empty_ = [] {};  // still shutting down: no new session
        done();
    }
}

void SessionRegistry::shut_down(std::function<void()> done) {
    when_empty_ = std::move(done);
    // The pages of sessions that ended before, still open for their reports, are let go too.
    for (auto& [id, weak] : ended_sessions_) {
        if (auto session = weak.lock()) session->let_page_go();
    }
    if (sessions_.empty()) {
        auto finish = std::move(when_empty_);
        when_empty_ = [] {};
        finish();
        return;
    }
    auto all = sessions_;
    for (auto& [id, session] : all) session->hang_up();
}

}  // namespace zenola::web
