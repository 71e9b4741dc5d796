// The browser front end's server: HTTP and WebSocket on the loopback, one io_context for
// the connections and the sessions' terminals alike.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "web/browser_session_registry.h"
#include "web/local_origins.h"
#include "web/static_assets.h"

namespace zenola::web {

struct ServerSettings {
    std::uint16_t port = 0;  // 0: an ephemeral port
    std::size_t session_limit = 16;
    std::string assets;
    SessionSettings session;
    std::chrono::seconds handshake_time{10};  // to send a whole request or finish the upgrade
    std::chrono::seconds idle_time{60};       // a connection that says nothing is closed
    // HTTP connections not (yet) a session: at most this many at once (fewer when the
    // descriptor limit is low); a new one beyond it closes the oldest that is not answering.
    std::size_t connection_limit = 256;
};

// An HTTP connection as the server counts them.
class PendingConnection {
public:
    virtual ~PendingConnection() = default;
    // Waiting for (the rest of) a request, not answering one.
    virtual bool idle() const = 0;
    virtual void drop() = 0;
};

class Server {
public:
    Server(boost::asio::io_context& io, ServerSettings settings);
    std::uint16_t port() const { return port_; }
    const std::string& token() const { return token_; }
    const LocalOrigins& origins() const { return origins_; }
    const StaticAssets& assets() const { return assets_; }
    const ServerSettings& settings() const { return settings_; }
    SessionRegistry& sessions() { return sessions_; }

    // Stops taking connections and hangs up every session; `done` once all have ended.
    void stop(std::function<void()> done);

private:
    void accept();
    void take(boost::asio::ip::tcp::socket socket);
    // The oldest idle connection is closed, so a new one has room; false when none is idle.
    bool drop_oldest_idle();

    ServerSettings settings_;
    StaticAssets assets_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer accept_pause_;
    std::list<std::weak_ptr<PendingConnection>> pending_;
    std::size_t connection_limit_;
    std::uint16_t port_;
    LocalOrigins origins_;
    std::string token_;
    SessionRegistry sessions_;
};

}  // namespace zenola::web
