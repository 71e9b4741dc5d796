#include "web/server.h"

#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>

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
    SessionConnection(Server& server, beast::tcp_stream stream) : server_(server), socket_(std::move(stream)) {}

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
        socket_.async_accept(request, [self = shared_from_this()](const beast::error_code& error) {
            if (error) return;
            self->open();
        });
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
        finishing_ = true;
        send(frame(FrameType::event, last_event), [self = shared_from_this()] { self->close(); });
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
            finish("{\"event\":\"refused\",\"message\":" + json_quoted(refusal) + "}");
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
            session->detach(this);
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
    std::string requested_id_;
    std::shared_ptr<Session> session_;
    bool writing_ = false;
    bool closed_ = false;
    bool finishing_ = false;
    std::optional<websocket::close_code> close_code_;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(Server& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) {}

    void read() {
        parser_.emplace();
        parser_->header_limit(header_limit);
        parser_->body_limit(0);
        stream_.expires_after(server_.settings().handshake_time);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](const beast::error_code& error, std::size_t) {
            if (error) {
                // A request too large or malformed gets no answer but the connection's end.
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                return;
            }
            self->handle(self->parser_->release());
        });
    }

private:
    void handle(Request request) {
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
            const auto origin = request[http::field::origin];
            if (!server_.origins().origin_allowed(std::string_view(origin.data(), origin.size()))) {
                return reply(refuse(request, http::status::forbidden, "Sessions are opened only from this server's page."));
            }
            if (!websocket::is_upgrade(request)) {
                return reply(refuse(request, http::status::bad_request, "A session is a WebSocket."));
            }
            std::make_shared<SessionConnection>(server_, std::move(stream_))->start(std::move(request));
            return;
        }
        if (target.path == "/report" && request.method() == http::verb::get) return reply(report(request, target));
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

    // A printed report, as printed or as UTF-8 text, for the page of its session only.
    Response report(const Request& request, const RequestTarget& target) {
        const auto authorization = request[http::field::authorization];
        if (!token_matches(server_.token(), bearer_token(std::string_view(authorization.data(), authorization.size())))) {
            return refuse(request, http::status::forbidden, "Forbidden.");
        }
        const auto id = target.value("s");
        const auto number_text = target.value("r");
        const auto form = target.value("form").value_or("printed");
        const auto session = id ? server_.sessions().find(*id) : nullptr;
        int number = 0;
        if (number_text) number = std::atoi(std::string(*number_text).c_str());
        const auto bytes = session && number > 0 ? session->report_bytes(number) : std::nullopt;
        if (!bytes || (form != "printed" && form != "text")) {
            return refuse(request, http::status::not_found, "No such report.");
        }
        session->mark_downloaded(number);
        const bool text = form == "text";
        const std::string name = "zenola-report-" + std::to_string(number) + (text ? ".txt" : ".prn");
        Response response = respond(request, http::status::ok,
                                    text ? "text/plain; charset=utf-8" : "application/octet-stream",
                                    text ? report_text(*bytes) : *bytes);
        response.set(http::field::content_disposition, "attachment; filename=\"" + name + "\"");
        return response;
    }

    void reply(Response response) {
        auto held = std::make_shared<Response>(std::move(response));
        http::async_write(stream_, *held, [self = shared_from_this(), held](const beast::error_code& error, std::size_t) {
            if (error || !held->keep_alive()) {
                beast::error_code ignored;
                self->stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
                return;
            }
            self->read();
        });
    }

    Server& server_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_{header_limit};
    std::optional<http::request_parser<http::empty_body>> parser_;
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

}  // namespace

Server::Server(asio::io_context& io, ServerSettings settings)
    : settings_(std::move(settings)),
      assets_(settings_.assets),
      acceptor_(listen_on_loopback(io, settings_.port)),
      port_(acceptor_.local_endpoint().port()),
      origins_(port_),
      token_(new_access_token()),
      sessions_(io, settings_.session, settings_.session_limit) {
    accept();
}

void Server::accept() {
    acceptor_.async_accept([this](const beast::error_code& error, tcp::socket socket) {
        if (error) {
            if (error == asio::error::operation_aborted) return;
        } else {
            std::make_shared<HttpConnection>(*this, std::move(socket))->read();
        }
        accept();
    });
}

void Server::stop(std::function<void()> done) {
    beast::error_code ignored;
    acceptor_.close(ignored);
    sessions_.shut_down(std::move(done));
}

}  // namespace zenola::web
