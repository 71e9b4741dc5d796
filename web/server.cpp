#include "web/server.h"

#include <sys/resource.h>

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <algorithm>
#include <charconv>
#include <deque>
#include <sstream>

#include "web/access_token.h"
#include "web/frame.h"
#include "web/json_text.h"
#include "web/report_text.h"
#include "web/request_target.h"
#include "web/response_headers.h"

namespace zenola::web {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

using Request = http::request<http::empty_body>;
using Response = http::response<http::string_body>;

constexpr std::size_t header_limit = 8192;

Response respond(const Request& request, http::status status, std::string_view content_type, std::string body) {
    Response response{status, request.version()};
    response.set(http::field::server, "zenola");
    for (const auto& [name, value] : security_headers) response.set(name, value);
    response.set(http::field::content_type, content_type);
    response.keep_alive(request.keep_alive());
    response.body() = std::move(body);
    response.prepare_payload();
    return response;
}

Response refuse(const Request& request, http::status status, std::string_view why) {
    Response response = respond(request, status, "text/plain; charset=utf-8", std::string(why) + "\n");
    response.keep_alive(false);
    return response;
}

// A page's session connection: frames out through one queue (Beast allows one write at a
// time), keys in one message at a time, each written to the terminal before the next is
// read, so a page that types faster than the suite reads is held back too.
class SessionConnection final : public Peer, public std::enable_shared_from_this<SessionConnection> {
public:
    // `early` is what the page sent after its upgrade request, read with it: the first bytes
    // of its first message.
    SessionConnection(Server& server, beast::tcp_stream stream, std::string early)
        : server_(server), socket_(std::move(stream)), early_(std::move(early)) {}

    void start(Request request) {
        const RequestTarget target = split_target(request.target());
        requested_id_ = std::string(target.value("s").value_or(""));
        socket_.binary(true);
        socket_.read_message_max(client_message_limit);
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = server_.settings().handshake_time;
        timeouts.idle_timeout = server_.settings().idle_time;
        timeouts.keep_alive_pings = true;  // a page that is there answers pings, so only a gone one idles out
        socket_.set_option(timeouts);
        beast::get_lowest_layer(socket_).expires_never();
        auto accepted = [self = shared_from_this()](const beast::error_code& error) {
            self->handshake_.clear();
            self->request_ = {};
            if (error) return;
            self->open();
        };
        if (early_.empty()) {
            // What every browser sends: the parsed request alone, whatever its size (the
            // stream's own read buffer is too small for a request with large cookies).
            request_ = std::move(request);
            socket_.async_accept(request_, std::move(accepted));
            return;
        }
        // Bytes followed the request: the handshake is given the request as it came with
        // them, so that they are read as the start of the WebSocket and not lost.
        std::ostringstream raw;
        raw << request;
        handshake_ = raw.str() + early_;
        early_.clear();
        socket_.async_accept(asio::buffer(handshake_), std::move(accepted));
    }

    void send(std::string frame, std::function<void()> sent) override {
        if (closed_) {
            if (sent) sent();
            return;
        }
        outbox_.push_back({std::move(frame), std::move(sent)});
        if (outbox_.size() == 1) write_next();
    }

    void finish(std::string last_event) override {
        if (closed_ || finishing_) return;
        send(frame(FrameType::event, last_event), {});
        close_when_sent();
    }

    // Nothing that waits in the queue holds the connection: a frame never written (the
    // server stopped first) leaves nothing that keeps it alive.
    void close_when_sent() override {
        if (closed_ || finishing_) return;
        finishing_ = true;
        if (outbox_.empty()) close();
    }

private:
    struct Outgoing {
        std::string bytes;
        std::function<void()> sent;
    };

    void open() {
        std::string refusal;
        session_ = server_.sessions().session_for(requested_id_, shared_from_this(), refusal);
        if (!session_) {
            finish(json_text({{"event", "refused"}, {"message", refusal}}));
            return;
        }
        read();
    }

    void write_next() {
        writing_ = true;
        socket_.async_write(asio::buffer(outbox_.front().bytes),
                            [self = shared_from_this()](const beast::error_code& error, std::size_t) {
                                self->writing_ = false;
                                auto done = std::move(self->outbox_.front().sent);
                                self->outbox_.pop_front();
                                if (error) self->lost();
                                if (done) done();
                                if (self->closed_) return;
                                if (self->close_code_) {
                                    self->close(*self->close_code_);
                                } else if (!self->outbox_.empty()) {
                                    self->write_next();
                                } else if (self->finishing_) {
                                    self->close();
                                }
                            });
    }

    void read() {
        socket_.async_read(incoming_, [self = shared_from_this()](const beast::error_code& error, std::size_t) {
            if (error) {
                self->lost();
                return;
            }
            // A text frame, a frame of another type or one too large is no message of ours:
            // that connection is closed, the session waits for the page to come back.
            const std::string message = beast::buffers_to_string(self->incoming_.data());
            self->incoming_.consume(self->incoming_.size());
            if (self->socket_.got_binary() && is_leaving(message)) {
                self->leaving_ = true;  // its close is then no lost connection
                self->read();
                return;
            }
            if (const auto received = self->socket_.got_binary() ? received_of(message) : std::nullopt) {
                self->session_->report_received(received->number, received->size);
                self->read();
                return;
            }
            const auto keys = self->socket_.got_binary() ? keys_of(message) : std::nullopt;
            if (!keys) {
                self->close(websocket::close_code::policy_error);
                return;
            }
            self->session_->type(std::string(*keys), [self] {
                if (!self->closed_) self->read();
            });
        });
    }

    // A close is a write: it waits for the frame in flight.
    void close(websocket::close_code code = websocket::close_code::normal) {
        if (closed_) return;
        if (writing_) {
            close_code_ = code;
            return;
        }
        closed_ = true;
        flush_waiters();
        socket_.async_close(code, [self = shared_from_this()](const beast::error_code&) { self->lost(); });
    }

    // The connection is gone: whoever waits on a frame goes on, and the session waits for
    // its page to come back.
    void lost() {
        closed_ = true;
        flush_waiters();
        if (session_) {
            auto session = std::move(session_);
            session->detach(this, leaving_);
        }
        beast::error_code ignored;
        beast::get_lowest_layer(socket_).socket().close(ignored);
    }

    // Frames not yet written never will be; the one in flight completes by itself.
    void flush_waiters() {
        const std::size_t keep = writing_ ? 1 : 0;
        while (outbox_.size() > keep) {
            auto done = std::move(outbox_.back().sent);
            outbox_.pop_back();
            if (done) done();
        }
    }

    Server& server_;
    websocket::stream<beast::tcp_stream> socket_;
    beast::flat_buffer incoming_;
    std::deque<Outgoing> outbox_;
    std::string early_;
    Request request_;       // the upgrade request, while the handshake answers it
    std::string handshake_;  // or the request with the bytes that followed it
    std::string requested_id_;
    std::shared_ptr<Session> session_;
    bool leaving_ = false;
    bool writing_ = false;
    bool closed_ = false;
    bool finishing_ = false;
    std::optional<websocket::close_code> close_code_;
};

// A request for a report names its session, its number and its form exactly.
struct ReportRequest {
    std::string_view session;
    int number = 0;
    bool text = false;
};

std::optional<ReportRequest> report_request(const RequestTarget& target) {
    const auto session = target.value("s");
    const auto number = target.value("r");
    const auto form = target.value("form").value_or("printed");
    if (!session || !is_session_id(*session) || !number || (form != "printed" && form != "text")) return std::nullopt;
    ReportRequest request{*session, 0, form == "text"};
    const auto [end, error] = std::from_chars(number->data(), number->data() + number->size(), request.number);
    if (error != std::errc() || end != number->data() + number->size() || request.number < 1) return std::nullopt;
    return request;
}

// What a request must be before anything of it is looked at: one Host, and no body (the
// server takes none, and a body of a kind it does not know would be read as the next request).
bool well_formed(const Request& request) {
    if (request.count(http::field::host) != 1) return false;
    if (request.count(http::field::transfer_encoding) != 0) return false;
    const auto length = request[http::field::content_length];
    return length.empty() || length == "0";
}

class HttpConnection final : public PendingConnection, public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(Server& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}

    void read() {
        parser_.emplace();
        parser_->header_limit(header_limit);
        parser_->body_limit(0);
        answering_ = false;
        stream_.expires_after(server_.settings().handshake_time);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](const beast::error_code& error, std::size_t) {
            if (error == http::error::header_limit || error == http::error::buffer_overflow) {
                return self->reply_and_close(http::status::request_header_fields_too_large, "The request's header is too large.");
            }
            if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::operation_aborted ||
                error == asio::error::connection_reset || error == asio::error::eof) {
                return self->drop();
            }
            if (error) return self->reply_and_close(http::status::bad_request, "Bad request.");
            self->handle(self->parser_->release());
        });
    }

    bool idle() const override { return !answering_; }

    void drop() override {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
        stream_.socket().close(ignored);
    }

private:
    void handle(Request request) {
        answering_ = true;
        if (!well_formed(request)) return reply(refuse(request, http::status::bad_request, "Bad request."));
        const std::string_view host(request[http::field::host].data(), request[http::field::host].size());
        if (!server_.origins().host_allowed(host)) {
            return reply(refuse(request, http::status::forbidden, "This server answers only to its own address."));
        }
        const RequestTarget target = split_target(std::string_view(request.target().data(), request.target().size()));
        if (target.path == "/session") {
            // The token first: without it, nothing about sessions is said, not even how to open one.
            if (!token_matches(server_.token(), target.value("k").value_or(""))) {
                return reply(refuse(request, http::status::forbidden, "Forbidden."));
            }
            // Exactly one Origin, and ours: with two, which one a check reads is a guess.
            const auto origin = request[http::field::origin];
            if (request.count(http::field::origin) != 1 ||
                !server_.origins().origin_allowed(std::string_view(origin.data(), origin.size()))) {
                return reply(refuse(request, http::status::forbidden, "Sessions are opened only from this server's page."));
            }
            if (!websocket::is_upgrade(request)) {
                return reply(refuse(request, http::status::bad_request, "A session is a WebSocket."));
            }
            std::string early = beast::buffers_to_string(buffer_.data());
            buffer_.consume(buffer_.size());
            std::make_shared<SessionConnection>(server_, std::move(stream_), std::move(early))->start(std::move(request));
            return;
        }
        if (target.path == "/report" && request.method() == http::verb::get) return report(request, target);
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            return reply(refuse(request, http::status::method_not_allowed, "Method not allowed."));
        }
        if (const Asset* asset = server_.assets().find(target.path)) {
            Response response = respond(request, http::status::ok, asset->content_type, asset->body);
            if (request.method() == http::verb::head) response.body().clear();
            return reply(std::move(response));
        }
        return reply(refuse(request, http::status::not_found, "Not found."));
    }

    // A printed report, as printed or as UTF-8 text, for the page of its session only. It
    // counts as delivered only once the page says, over its session's connection, that the
    // printed form came in whole: the bytes taken by the network buffers here may never
    // reach it (a connection reset), and the text form is for reading and printing through
    // the browser, which may never happen.
    void report(const Request& request, const RequestTarget& target) {
        const auto authorization = request[http::field::authorization];
        if (!token_matches(server_.token(), bearer_token(std::string_view(authorization.data(), authorization.size())))) {
            return reply(refuse(request, http::status::forbidden, "Forbidden."));
        }
        const auto wanted = report_request(target);
        if (!wanted) return reply(refuse(request, http::status::bad_request, "A report is asked for as s=SESSION&r=NUMBER[&form=printed|text]."));
        const auto session = server_.sessions().find_reports(wanted->session);
        const auto bytes = session ? session->report_bytes(wanted->number) : std::nullopt;
        if (!bytes) return reply(refuse(request, http::status::not_found, "No such report."));
        const std::string name = "zenola-report-" + std::to_string(wanted->number) + (wanted->text ? ".txt" : ".prn");
        Response response = respond(request, http::status::ok,
                                    wanted->text ? "text/plain; charset=utf-8" : "application/octet-stream",
                                    wanted->text ? report_text(*bytes) : *bytes);
        response.set(http::field::content_disposition, "attachment; filename=\"" + name + "\"");
        reply(std::move(response));
    }

    // A request the parser could not take: answered, and the connection closed, since where
    // the next request would start is unknown.
    void reply_and_close(http::status status, std::string_view why) {
        answering_ = true;
        Request bare;
        bare.version(11);
        bare.keep_alive(false);
        reply(refuse(bare, status, why));
    }

    void reply(Response response) {
        auto held = std::make_shared<Response>(std::move(response));
        http::async_write(stream_, *held, [self = shared_from_this(), held](const beast::error_code& error, std::size_t) {
            if (error || !held->keep_alive()) return self->drop();
            self->read();
        });
    }

    Server& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_{header_limit};
    std::optional<http::request_parser<http::empty_body>> parser_;
    bool answering_ = false;
};

tcp::acceptor listen_on_loopback(asio::io_context& io, std::uint16_t port) {
    tcp::acceptor acceptor(io);
    const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(asio::socket_base::max_listen_connections);
    return acceptor;
}

// The soft limit on descriptors raised to the hard one: a desktop's soft limit of 1024 is
// less than a few hundred sessions and their pages need.
std::size_t raise_descriptor_limit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY ? std::size_t(1) << 20 : static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

Server::Server(asio::io_context& io, ServerSettings settings)
    : settings_(std::move(settings)),
      assets_(settings_.assets),
      acceptor_(listen_on_loopback(io, settings_.port)),
      accept_pause_(io),
      // A quarter of the descriptors at most: the rest are for the sessions and their pages.
      connection_limit_(std::max<std::size_t>(8, std::min(settings_.connection_limit, raise_descriptor_limit() / 4))),
      port_(acceptor_.local_endpoint().port()),
      origins_(port_),
      token_(new_access_token()),
      sessions_(io, settings_.session, settings_.session_limit) {
    accept();
}

void Server::accept() {
    acceptor_.async_accept([this](const beast::error_code& error, tcp::socket socket) {
        if (error == asio::error::operation_aborted) return;
        if (!error) {
            take(std::move(socket));
            return accept();
        }
        // A connection that failed before it was taken (reset meanwhile): the next one.
        const bool out_of_descriptors = error == asio::error::no_descriptors ||
                                        error == beast::error_code(ENFILE, boost::system::system_category());
        if (!out_of_descriptors) return accept();
        // Out of descriptors: the connection waits in the queue; the oldest idle connection
        // makes room, and accepting resumes a little later instead of failing again at once.
        drop_oldest_idle();
        accept_pause_.expires_after(std::chrono::milliseconds(50));
        accept_pause_.async_wait([this](const beast::error_code& e) {
            if (!e) accept();
        });
    });
}

void Server::take(tcp::socket socket) {
    // Each frame goes out when it is written: a screen that follows a tone must not wait
    // for the page's acknowledgement of the tone (Nagle's algorithm against delayed ACKs).
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    pending_.remove_if([](const auto& weak) { return weak.expired(); });
    if (pending_.size() >= connection_limit_ && !drop_oldest_idle()) {
        socket.close(ignored);  // every connection is being answered: this one is the one too many
        return;
    }
    auto connection = std::make_shared<HttpConnection>(*this, std::move(socket));
    pending_.push_back(connection);
    connection->read();
}

bool Server::drop_oldest_idle() {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
        auto connection = it->lock();
        if (!connection || !connection->idle()) continue;
        pending_.erase(it);
        connection->drop();
        return true;
    }
    return false;
}

void Server::stop(std::function<void()> done) {
    beast::error_code ignored;
    acceptor_.close(ignored);
    accept_pause_.cancel();
    sessions_.shut_down(std::move(done));
}

}  // namespace zenola::web
