// The server in this process, for what only its own side of a connection shows.
#include "web/server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <filesystem>
#include <gtest/gtest.h>

namespace zenola::web {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

bool same(const sockaddr_in& a, const tcp::endpoint& b) {
    return ntohs(a.sin_port) == b.port() && ntohl(a.sin_addr.s_addr) == b.address().to_v4().to_uint();
}

// The descriptor of the server's end of `client`'s connection, or -1 while not accepted.
int accepted_end_of(const tcp::socket& client) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::stoi(entry.path().filename().string());
        sockaddr_in local{}, peer{};
        socklen_t size = sizeof local;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0 || local.sin_family != AF_INET) continue;
        size = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) continue;
        if (same(local, client.remote_endpoint()) && same(peer, client.local_endpoint())) return fd;
    }
    return -1;
}

// With Nagle's algorithm a screen frame written right after a tone frame waits for the
// page's acknowledgement of the tone, which a browser delays by up to 40 ms.
TEST(Server, AcceptedConnectionsSendEachWriteAtOnce) {
    const auto folder = std::filesystem::temp_directory_path() / ("zenola-server-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    asio::io_context io;
    ServerSettings settings;
    settings.assets = ZENOLA_TEST_ASSETS;
    settings.session.folder_base = folder.string();
    Server server(io, settings);
    tcp::socket client(io);
    client.connect(tcp::endpoint(asio::ip::address_v4::loopback(), server.port()));
    int accepted = -1;
    for (int turn = 0; turn < 100 && accepted < 0; ++turn) {
        io.run_for(std::chrono::milliseconds(10));
        accepted = accepted_end_of(client);
    }
    ASSERT_GE(accepted, 0);
    int no_delay = 0;
    socklen_t size = sizeof no_delay;
    ASSERT_EQ(getsockopt(accepted, IPPROTO_TCP, TCP_NODELAY, &no_delay, &size), 0);
    EXPECT_NE(no_delay, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zenola::web
