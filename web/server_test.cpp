// The server in this process, for what only its own side of a connection shows.
#include "web/server.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/write.hpp>
#include <filesystem>
#include <thread>
#include <gtest/gtest.h>

#include "pc/testing/scratch_folder.h"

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

// A server of this process, its sessions' folders in a scratch folder of the test's own
// (removed with it, whether or not the test passes).
struct TestServer {
    static ServerSettings settings_in(const ScratchFolder& folder) {
        ServerSettings settings;
        settings.assets = ZENOLA_TEST_ASSETS;
        settings.session.folder_base = folder.path();
        return settings;
    }

    ScratchFolder folder{"zenola-server-test"};
    asio::io_context io;
    ServerSettings settings = settings_in(folder);
    Server server{io, settings};
};

// With Nagle's algorithm a screen frame written right after a tone frame waits for the
// page's acknowledgement of the tone, which a browser delays by up to 40 ms.
TEST(Server, AcceptedConnectionsSendEachWriteAtOnce) {
    TestServer test;
    asio::io_context& io = test.io;
    Server& server = test.server;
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
}

// The status line's code of the answer to `request`, sent whole over a new connection.
int status_of_answer(std::uint16_t port, const std::string& request) {
    asio::io_context io;
    tcp::socket client(io);
    client.connect(tcp::endpoint(asio::ip::address_v4::loopback(), port));
    asio::write(client, asio::buffer(request));
    std::string answer;
    boost::system::error_code error;
    char buffer[1024];
    while (answer.find("\r\n") == std::string::npos && !error) {
        const std::size_t n = client.read_some(asio::buffer(buffer), error);
        answer.append(buffer, n);
    }
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return -1;
    return std::stoi(answer.substr(9, 3));
}

// What the server refuses before it looks at anything of a session or a report, as a
// page or another program on this machine would ask for it.
TEST(Server, RefusesRequestsThatAreNotOursWhole) {
    TestServer test;
    asio::io_context& io = test.io;
    Server& server = test.server;
    std::thread serving([&io] {
        auto work = asio::make_work_guard(io);
        io.run();
    });
    const std::string port = std::to_string(server.port());
    const std::string host = "Host: 127.0.0.1:" + port + "\r\n";
    const std::string ours = "Origin: http://127.0.0.1:" + port + "\r\n";
    const std::string upgrade = "Connection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const std::string session = "GET /session?k=" + server.token() + " HTTP/1.1\r\n";
    const std::string report = "Authorization: Bearer " + server.token() + "\r\n";
    const std::string no_session = "0123456789abcdef0123456789abcdef";
    struct Case {
        const char* why;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"the page, asked for by its own name", "GET / HTTP/1.1\r\n" + host + "\r\n", 200},
        {"two Host headers, ours first", "GET / HTTP/1.1\r\n" + host + "Host: evil.example\r\n\r\n", 400},
        {"report number 0", "GET /report?s=" + no_session + "&r=0 HTTP/1.1\r\n" + host + report + "\r\n", 400},
        {"report number 1 of no session: well asked, not found",
         "GET /report?s=" + no_session + "&r=1 HTTP/1.1\r\n" + host + report + "\r\n", 404},
        {"a session from a page on another port",
         session + host + "Origin: http://127.0.0.1:" + std::to_string(server.port() + 1) + "\r\n" + upgrade + "\r\n", 403},
        {"a session from no page", session + host + upgrade + "\r\n", 403},
        {"a session with two Origin headers, ours first", session + host + ours + "Origin: http://evil.example\r\n" +
                                                             upgrade + "\r\n", 403},
        {"a session with our Origin twice", session + host + ours + ours + upgrade + "\r\n", 403},
        {"our Origin once, but no upgrade: past the Origin check", session + host + ours + "\r\n", 400},
    };
    for (const auto& c : cases) EXPECT_EQ(status_of_answer(server.port(), c.request), c.status) << c.why;
    io.stop();
    serving.join();
}

}  // namespace
}  // namespace zenola::web
