// Load on the browser front end's server, on the loopback: many sessions at once (50 by
// default), each a WebSocket client that types a round of the satellite tool as a person at
// a page would (the title, the tool's menu, a focal-length calculation, back to the tool's
// menu), each key of a typed line right after the echo of the one before. Prints the
// key-to-screen latency (from a key sent to the last byte of the last message it called
// for: the whole screen, tones included; median and 99th percentile over every key of
// every session), the memory of a session (the proportional set size of its programs, and
// the server's own share), the CPU that all the sessions and the server use while every
// session waits at its menu, and how long the server's end (SIGTERM) takes with every
// session open until no program of any session is left.
//
// Usage: build/web/web_load_benchmark [--build BUILD_FOLDER] [--sessions N] [--idle-seconds S]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// The round each session types. A key of a typed line only echoes: the next is typed as
// soon as its echo is in, as a person typing at speed does (and as makes the page's side of
// the connection delay its acknowledgements). Every other key calls for a screen: the next
// waits until the screen is drawn.
struct Key {
    std::string bytes;
    bool echoed;
};
const std::vector<Key> round_keys = {
    {" ", false},                            // the title's "press any key"
    {"3", false},                            // the satellite tool
    {"1", false},                            // focal length and F/D ratio
    {"2", false},                            // no printer
    {"3", true}, {"6", true}, {" ", true}, {"I", true}, {"N", true}, {"C", true}, {"H", true},
    {"\r", false},                           // the dish's description
    {"3", true}, {"6", true}, {"\r", false},   // its diameter
    {"6", true}, {"\r", false},               // its depth
    {" ", false},                            // the key after the result
    {"2", false},                            // back to the tool's menu, where the session stays
};

// Quiet this long after a key: the screen it called for is drawn.
constexpr auto settled = std::chrono::milliseconds(60);
// The title's logo is drawn block by block for about 2.5 s; the round starts after it.
constexpr auto title_settled = std::chrono::milliseconds(800);

struct Server {
    pid_t pid = 0;
    unsigned short port = 0;
    std::string token;
};

Server start_server(const std::string& build, int sessions) {
    int out[2];
    if (pipe(out) != 0) std::exit(1);
    const std::string server = build + "/web/zenola-web";
    const std::string programs = build + "/programs";
    const std::string assets = build + "/web/assets";
    const std::string limit = std::to_string(sessions);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        execl(server.c_str(), server.c_str(), "--programs", programs.c_str(), "--assets", assets.c_str(),
              "--sessions", limit.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    Server s;
    s.pid = pid;
    const auto colon = line.find(':', 7);
    const auto slash = line.find('/', colon);
    const auto key = line.find("#k=");
    if (colon == std::string::npos || slash == std::string::npos || key == std::string::npos) {
        std::fprintf(stderr, "web-load: the server printed \"%s\"\n", line.c_str());
        std::exit(1);
    }
    s.port = static_cast<unsigned short>(std::stoi(line.substr(colon + 1, slash - colon - 1)));
    s.token = line.substr(key + 3);
    return s;
}

// Key to the last byte of its answer, in ms: every key's, and those of the keys answered in
// more than one message (a tone and a screen, a screen in two writes), where a message held
// back behind the one before shows.
struct Latencies {
    std::vector<double> all;
    std::vector<double> several;
};

class Client : public std::enable_shared_from_this<Client> {
public:
    Client(asio::io_context& io, const Server& server, Latencies& latencies)
        : socket_(io), quiet_(io), server_(server), latencies_(latencies) {}

    void start() {
        auto self = shared_from_this();
        tcp::endpoint endpoint(asio::ip::address_v4::loopback(), server_.port);
        beast::get_lowest_layer(socket_).async_connect(endpoint, [self](const beast::error_code& error) {
            if (error) return self->fail("connect", error);
            const std::string host = "127.0.0.1:" + std::to_string(self->server_.port);
            self->socket_.set_option(websocket::stream_base::decorator([host](websocket::request_type& request) {
                request.set(beast::http::field::origin, "http://" + host);
            }));
            self->socket_.binary(true);
            self->socket_.async_handshake(host, "/session?k=" + self->server_.token,
                                          [self](const beast::error_code& e) {
                                              if (e) return self->fail("handshake", e);
                                              self->read();
                                              self->wait_quiet(title_settled);
                                          });
        });
    }

    bool done() const { return done_; }
    int unanswered() const { return unanswered_; }
    bool failed() const { return failed_; }
    bool at_menu() const { return at_menu_; }

private:
    void read() {
        socket_.async_read(buffer_, [self = shared_from_this()](const beast::error_code& error, std::size_t) {
            if (error) {
                if (!self->done_) self->fail("read", error);
                return;
            }
            const auto data = self->buffer_.data();
            const auto type = data.size() > 0 ? static_cast<const unsigned char*>(data.data())[0] : 0;
            if (type == 1) {
                if (self->first_of_key_) self->last_screen_.clear();
                self->last_screen_.append(static_cast<const char*>(data.data()) + 1, data.size() - 1);
            }
            self->buffer_.consume(self->buffer_.size());
            if (type == 1 || type == 3) self->message_in(type == 1);
            self->read();
        });
    }

    // A whole message (its last byte) is in: the latest answer to the key typed last.
    void message_in(bool screen) {
        if (!typing_) {
            wait_quiet(quiet_for_);  // the title drawing itself
            return;
        }
        first_of_key_ = false;
        ++messages_of_key_;
        last_in_ = Clock::now();
        if (echo_ && screen) {
            key_answered();
            next_key();
            return;
        }
        wait_quiet(settled);
    }

    void key_answered() {
        const double ms = std::chrono::duration<double, std::milli>(last_in_ - sent_at_).count();
        latencies_.all.push_back(ms);
        if (messages_of_key_ > 1) latencies_.several.push_back(ms);
        typing_ = false;
    }

    void wait_quiet(Clock::duration how_long) {
        quiet_for_ = how_long;
        quiet_.expires_after(how_long);
        quiet_.async_wait([self = shared_from_this()](const beast::error_code& error) {
            if (error || self->done_) return;
            if (self->typing_ && self->first_of_key_) {
                self->typing_ = false;
                ++self->unanswered_;  // nothing came back for it at all
            }
            if (self->typing_) self->key_answered();
            self->next_key();
        });
    }

    void next_key() {
        if (next_ == round_keys.size()) {
            done_ = true;  // at the tool's menu: the session stays, idle
            at_menu_ = last_screen_.find("PLEASE ENTER YOUR SELECTION") != std::string::npos;
            return;
        }
        const Key& key = round_keys[next_++];
        const std::string message = std::string(1, '\x02') + key.bytes;
        auto held = std::make_shared<std::string>(message);
        typing_ = true;
        first_of_key_ = true;
        messages_of_key_ = 0;
        echo_ = key.echoed;
        sent_at_ = Clock::now();
        wait_quiet(std::chrono::seconds(2));  // until its answer starts
        socket_.async_write(asio::buffer(*held), [self = shared_from_this(), held](const beast::error_code& error,
                                                                                    std::size_t) {
            if (error) self->fail("write", error);
        });
    }

    void fail(const char* what, const beast::error_code& error) {
        if (failed_) return;
        failed_ = true;
        done_ = true;
        std::fprintf(stderr, "web-load: a session's %s failed: %s\n", what, error.message().c_str());
    }

    websocket::stream<beast::tcp_stream> socket_;
    asio::steady_timer quiet_;
    const Server& server_;
    Latencies& latencies_;
    beast::flat_buffer buffer_;
    std::size_t next_ = 0;
    bool typing_ = false;        // a key is out, its answer not yet whole
    bool first_of_key_ = false;  // nothing of its answer in yet
    bool echo_ = false;
    int messages_of_key_ = 0;
    int unanswered_ = 0;
    bool done_ = false;
    bool failed_ = false;
    bool at_menu_ = false;
    std::string last_screen_;  // what the last key brought
    Clock::time_point sent_at_;
    Clock::time_point last_in_;
    Clock::duration quiet_for_ = settled;
};

std::map<pid_t, pid_t> parents() {
    std::map<pid_t, pid_t> parent_of;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream status(entry.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("PPid:", 0) == 0) parent_of[std::stoi(name)] = std::stoi(line.substr(5));
        }
    }
    return parent_of;
}

std::vector<pid_t> descendants(pid_t root, const std::map<pid_t, pid_t>& parent_of) {
    std::vector<pid_t> found;
    std::set<pid_t> below{root};
    bool grew = true;
    while (grew) {
        grew = false;
        for (const auto& [pid, parent] : parent_of) {
            if (below.count(parent) && !below.count(pid)) {
                below.insert(pid);
                found.push_back(pid);
                grew = true;
            }
        }
    }
    return found;
}

// A figure in kB of one of the process's /proc files ("Pss:" of smaps_rollup, the
// proportional set size: its pages, shared ones divided among their sharers; "VmRSS:" of status).
long kb_of(pid_t pid, const char* file, std::string_view field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
    }
    return 0;
}

long pss_kb(pid_t pid) { return kb_of(pid, "smaps_rollup", "Pss:"); }
long rss_kb(pid_t pid) { return kb_of(pid, "status", "VmRSS:"); }

// Nanoseconds on a CPU of every thread of the process (each thread's schedstat).
long long cpu_ns(pid_t pid) {
    long long total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long on_cpu = 0;
        if (schedstat >> on_cpu) total += on_cpu;
    }
    return total;
}

// Whether the process still runs: there, and not a zombie.
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z' && line[close + 2] != 'X';
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
    std::string build = "build";
    int sessions = 50;
    int idle_seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--build") build = argv[i + 1];
        else if (option == "--sessions") sessions = std::atoi(argv[i + 1]);
        else if (option == "--idle-seconds") idle_seconds = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: web_load_benchmark [--build DIR] [--sessions N] [--idle-seconds S]\n");
            return 2;
        }
    }
    signal(SIGPIPE, SIG_IGN);
    const Server server = start_server(build, sessions);
    const long server_rss_before = rss_kb(server.pid);

    asio::io_context io;
    Latencies latencies;
    std::vector<std::shared_ptr<Client>> clients;
    const auto started = Clock::now();
    for (int i = 0; i < sessions; ++i) {
        clients.push_back(std::make_shared<Client>(io, server, latencies));
        clients.back()->start();
    }
    // The rounds, bounded in time: every session done, or two minutes.
    while (Clock::now() - started < std::chrono::minutes(2) &&
           !std::all_of(clients.begin(), clients.end(), [](const auto& c) { return c->done(); })) {
        io.run_for(std::chrono::milliseconds(50));
    }
    const double round_seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const auto failed = std::count_if(clients.begin(), clients.end(),
                                      [](const auto& c) { return c->failed() || !c->done() || !c->at_menu() || c->unanswered() > 0; });

    const auto parent_of = parents();
    std::vector<pid_t> launchers;
    for (const auto& [pid, parent] : parent_of) {
        if (parent == server.pid) launchers.push_back(pid);
    }
    std::vector<double> session_pss;
    std::vector<pid_t> everything{server.pid};
    for (pid_t launcher : launchers) {
        long pss = pss_kb(launcher);
        everything.push_back(launcher);
        for (pid_t pid : descendants(launcher, parent_of)) {
            pss += pss_kb(pid);
            everything.push_back(pid);
        }
        session_pss.push_back(static_cast<double>(pss) / 1024.0);
    }
    const long server_rss_after = rss_kb(server.pid);

    // Idle: every session at its menu, the clients reading (and answering pings).
    long long ns_before = 0;
    for (pid_t pid : everything) ns_before += cpu_ns(pid);
    const long long server_ns_before = cpu_ns(server.pid);
    const auto idle_start = Clock::now();
    io.run_for(std::chrono::seconds(idle_seconds));
    const double idle_elapsed = std::chrono::duration<double>(Clock::now() - idle_start).count();
    long long ns_after = 0;
    for (pid_t pid : everything) ns_after += cpu_ns(pid);
    const double idle_percent = 100.0 * static_cast<double>(ns_after - ns_before) / 1e9 / idle_elapsed;
    const double server_percent = 100.0 * static_cast<double>(cpu_ns(server.pid) - server_ns_before) / 1e9 / idle_elapsed;

    std::printf("web-load: %d sessions on the loopback, %zu keys each (%zu keys timed), rounds done in %.1f s, %ld failed or not at the tool's menu\n",
                sessions, round_keys.size(), latencies.all.size(), round_seconds, static_cast<long>(failed));
    std::printf("  key to the last byte of its screen: median %.2f ms, 99th percentile %.2f ms, worst %.2f ms\n",
                percentile(latencies.all, 0.5), percentile(latencies.all, 0.99), percentile(latencies.all, 1.0));
    std::printf("  of the %zu keys answered in more than one message: median %.2f ms, 99th percentile %.2f ms\n",
                latencies.several.size(), percentile(latencies.several, 0.5), percentile(latencies.several, 0.99));
    std::printf("  memory per session: %.2f MB PSS of its programs (median of %zu sessions, %zu processes in all),"
                " plus %.2f MB of the server's RSS (%.1f MB before the sessions, %.1f MB with them)\n",
                percentile(session_pss, 0.5), session_pss.size(), everything.size() - 1,
                static_cast<double>(server_rss_after - server_rss_before) / 1024.0 / sessions,
                static_cast<double>(server_rss_before) / 1024.0, static_cast<double>(server_rss_after) / 1024.0);
    std::printf("  idle CPU of %d idle sessions (each at the tool's menu) and the server over %.0f s: %.2f%% of one core"
                " in all (the server %.3f%%), %.4f%% a session\n", sessions, idle_elapsed, idle_percent, server_percent,
                idle_percent / sessions);

    // The server's end: SIGTERM, then until no program of any session is left (a zombie
    // not yet reaped counts as gone: it runs no more) and until the server has ended.
    const std::vector<pid_t> programs(everything.begin() + 1, everything.end());
    const auto term_at = Clock::now();
    kill(server.pid, SIGTERM);
    double programs_gone = -1;
    int status = 0;
    bool server_ended = false;
    double server_gone = -1;
    while (Clock::now() - term_at < std::chrono::seconds(30) && (programs_gone < 0 || !server_ended)) {
        if (!server_ended && waitpid(server.pid, &status, WNOHANG) == server.pid) {
            server_ended = true;
            server_gone = std::chrono::duration<double>(Clock::now() - term_at).count();
        }
        if (programs_gone < 0 && std::none_of(programs.begin(), programs.end(), running)) {
            programs_gone = std::chrono::duration<double>(Clock::now() - term_at).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::printf("  SIGTERM with %d sessions open: every program of them gone after %.2f s, the server ended after %.2f s\n",
                sessions, programs_gone, server_gone);
    if (!server_ended) waitpid(server.pid, &status, 0);
    return failed == 0 && programs_gone >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
