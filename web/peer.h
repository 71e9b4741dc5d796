// The page a session is shown in, as the session sees it: somewhere to send frames.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace zenola::web {

class Peer {
public:
    virtual ~Peer() = default;
    // Queues a frame; `sent` (when given) runs once it has gone out or the page is gone,
    // so that whoever waits on it always goes on.
    virtual void send(std::string frame, std::function<void()> sent = {}) = 0;
    // Sends a last event and closes the connection.
    virtual void finish(std::string last_event) = 0;
    // Closes the connection once every frame queued has gone out.
    virtual void close_when_sent() = 0;
};

}  // namespace zenola::web
