// Who may talk to the server: only pages this machine serves itself. The Host header of
// every request must name the server as the loopback (DNS rebinding gives a foreign name
// the loopback's address, but not its name), and a WebSocket upgrade must come from a page
// of one of the server's own origins exactly (a page on another local port must fail).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zenola::web {

class LocalOrigins {
public:
    explicit LocalOrigins(std::uint16_t port);

    // "127.0.0.1:P", "localhost:P" or "[::1]:P" (host names compared without case).
    bool host_allowed(std::string_view host) const;
    // "http://127.0.0.1:P", "http://localhost:P" or "http://[::1]:P"; a missing Origin fails.
    bool origin_allowed(std::string_view origin) const;

    // The address printed for the user to open.
    std::string address() const;

private:
    std::array<std::string, 3> hosts_;
};

}  // namespace zenola::web
