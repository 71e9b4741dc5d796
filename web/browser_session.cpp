#include "web/browser_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "pc/machine/process.h"
#include "pc/printing/unprinted_jobs.h"
#include "web/frame.h"
#include "web/json_text.h"
#include "web/told_line.h"
#include "web/tone_event.h"

extern char** environ;

namespace zenola::web {
namespace {

namespace asio = boost::asio;

// How long the programs of a hung-up session may take to end before they are killed.
constexpr std::chrono::seconds grace_time{3};

// How long a session waits for a page that said it was going: long enough for a reload.
constexpr std::chrono::seconds leaving_time{3};

constexpr unsigned short session_rows = 25;
constexpr unsigned short session_columns = 80;

// A tone line longer than this is no tone line: it is dropped, not grown without end.
constexpr std::size_t tone_line_limit = 256;

// The programs cut a line they tell at this; more of one is cut here too.
constexpr std::size_t notice_line_limit = 8192;

[[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why + ": " + std::strerror(errno)); }

// The environment of the session's programs: the server's own, less every setting of the
// suite that would send this session's keys, screen, printer or sound elsewhere, plus the
// settings of a browser session. Nothing in it comes from a request.
std::vector<std::string> session_environment(const SessionSettings& settings, const std::string& folder,
                                             const std::string& reports) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        if (name.substr(0, 7) == "ZENOLA_" || name == "COMSPEC" || name == "TERM" || name == "TMPDIR" ||
            name == "XDG_RUNTIME_DIR" || name == "COLUMNS" || name == "LINES" || name == "LC_ALL" ||
            name == "LC_CTYPE") {
            continue;
        }
        entries.emplace_back(text);
    }
    entries.push_back("COMSPEC=" + settings.programs + "/COMMAND.EXE");
    entries.push_back("TERM=xterm-256color");
    // The page's terminal reads UTF-8 whatever the server's own locale is.
    entries.push_back("LC_CTYPE=C.UTF-8");
    // The session's machine is made in the session's folder, and goes with it.
    entries.push_back("TMPDIR=" + folder);
    entries.push_back("ZENOLA_PRINTER=|" + folder + "/print-job");
    entries.push_back("ZENOLA_WEB_JOBS=" + reports);
    entries.push_back("ZENOLA_TONES=3");
    entries.push_back("ZENOLA_NOTICES=4");
    return entries;
}

std::string report_clock(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

std::string report_json(const Report& report) {
    const std::string name = "Report " + std::to_string(report.number) + ", printed " + report_clock(report.printed);
    return json_text({{"event", "report"}, {"number", report.number}, {"name", name}, {"size", report.size}});
}

std::string kept_json(const Report& report) {
    nlohmann::ordered_json event{{"event", "kept"}, {"number", report.number}, {"file", report.kept}};
    if (!report.why.empty()) event["why"] = report.why;
    return json_text(event);
}

}  // namespace

Session::Session(asio::io_context& io, const SessionSettings& settings, std::string id, Ended ended)
    : io_(io),
      settings_(settings),
      id_(std::move(id)),
      ended_(std::move(ended)),
      terminal_(io),
      tones_(io),
      notices_(io),
      wait_for_page_(io),
      grace_(io) {}

Session::~Session() {
    if (watch_number_ >= 0) reports_watch_->unwatch(watch_number_);
}

std::shared_ptr<Session> Session::start(asio::io_context& io, const SessionSettings& settings, std::string id,
                                        std::shared_ptr<ReportsWatch> reports_watch, Ended ended) {
    std::shared_ptr<Session> session(new Session(io, settings, std::move(id), std::move(ended)));
    session->reports_watch_ = std::move(reports_watch);
    session->spawn();
    session->read_terminal();
    session->read_tones();
    session->read_notices();
    return session;
}

void Session::spawn() {
    folder_ = std::make_unique<SessionFolder>(settings_.folder_base);
    const std::string& folder = folder_->path();
    reports_folder_ = folder_->reports();
    // The printer setting is split on blanks: the job writer is named through a link
    // whose path has none (the folder base is chosen so).
    if (symlink(settings_.job_writer.c_str(), (folder + "/print-job").c_str()) != 0) {
        fail("cannot link the session's printer");
    }

    watch_number_ = reports_watch_->watch(reports_folder_, [weak = weak_from_this()](const std::string& name) {
        if (auto self = weak.lock()) self->add_report(name);
    });

    int tone_pipe[2];
    if (pipe2(tone_pipe, O_CLOEXEC) != 0) fail("cannot make the session's tone channel");
    tones_.assign(tone_pipe[0]);
    // The programs' end of it is theirs alone: closed here once they have it, or when the
    // session cannot be started.
    struct ClosedAtEnd {
        int fd;
        ~ClosedAtEnd() { close(fd); }
    } tone_writer{tone_pipe[1]};
    // The programs write tones without waiting: a tone the server is slow to take is lost,
    // never a reason for the suite to stop.
    fcntl(tone_pipe[1], F_SETFL, O_NONBLOCK);

    // The programs wait to tell their lines, which must not be lost; this end is read
    // without waiting, so that what is in it can be taken at once when the session ends.
    int notice_pipe[2];
    if (pipe2(notice_pipe, O_CLOEXEC) != 0) fail("cannot make the session's channel for its lines");
    notices_.assign(notice_pipe[0]);
    fcntl(notice_pipe[0], F_SETFL, O_NONBLOCK);
    ClosedAtEnd notice_writer{notice_pipe[1]};

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) fail("cannot open a pseudo-terminal");
    terminal_.assign(master);
    if (grantpt(master) != 0 || unlockpt(master) != 0) fail("cannot set up the pseudo-terminal");
    char slave_name[128];
    if (ptsname_r(master, slave_name, sizeof slave_name) != 0) fail("cannot name the pseudo-terminal");
    const winsize size{session_rows, session_columns, 0, 0};
    ioctl(master, TIOCSWINSZ, &size);
    // Raw from the start, before any key can reach it: no echo, no signal keys, no line
    // editing, no translation (the launcher sets the same once it runs; keys typed before
    // that must not kill it with Ctrl+C or come back echoed).
    termios raw{};
    if (tcgetattr(master, &raw) != 0) fail("cannot read the pseudo-terminal's settings");
    cfmakeraw(&raw);
    if (tcsetattr(master, TCSANOW, &raw) != 0) fail("cannot set the pseudo-terminal raw");

    // The launcher leads a session of its own whose controlling terminal is the
    // pseudo-terminal, so that the hang-up reaches every program of it.
    const int slave = open(slave_name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) fail("cannot open the pseudo-terminal");
    zenola::pc::ProcessStart start;
    start.path = settings_.programs + "/ZENOLA.EXE";
    start.arguments = {start.path};
    start.environment = session_environment(settings_, folder, reports_folder_);
    start.descriptors = {{0, slave}, {1, slave}, {2, slave}, {3, tone_pipe[1]}, {4, notice_pipe[1]}};
    start.own_terminal_session = true;
    start.folder = folder;
    const zenola::pc::StartedProcess started = zenola::pc::start_process(start);
    close(slave);
    if (!started.started()) {
        errno = started.error;
        fail("cannot start the session's launcher");
    }
    leader_ = started.pid;
}

void Session::attach(std::shared_ptr<Peer> peer) {
    wait_for_page_.cancel();
    if (auto shown = peer_.lock()) {
        shown->finish(json_text({{"event", "taken"}, {"message", "This session is now shown in another tab."}}));
    }
    peer_ = peer;
    // The page is told how long the session waits for it, to try again for all of that time.
    send_event(json_text({{"event", "session"}, {"id", id_}, {"reattach", settings_.reattach_time.count()}}));
    for (const auto& [number, report] : reports_) send_event(report_json(report));
    if (ever_attached_ && !ending()) {
        // A fresh page shows nothing: the suite is asked to draw everything again, as it
        // does after a change of the window. The page starts with the cursor hidden, as the
        // suite keeps it except during line input (which the redraw shows again).
        peer->send(frame(FrameType::terminal, "\x1b[?25l"));
        kill(-leader_, SIGWINCH);
    }
    ever_attached_ = true;
    if (terminal_paused_) {
        terminal_paused_ = false;
        if (held_output_.empty()) {
            read_terminal();
        } else {
            forward_terminal(std::move(held_output_));
            held_output_.clear();
        }
    }
}

void Session::detach(const Peer* peer, bool page_left) {
    const auto shown = peer_.lock();
    if (!shown || shown.get() != peer) return;
    peer_.reset();
    if (ending()) return;
    wait_for_page_.expires_after(page_left ? std::min(leaving_time, settings_.reattach_time) : settings_.reattach_time);
    wait_for_page_.async_wait([weak = weak_from_this()](const boost::system::error_code& error) {
        if (error) return;
        if (auto self = weak.lock()) self->hang_up();
    });
}

void Session::let_page_go() {
    const auto shown = peer_.lock();
    peer_.reset();
    if (shown) shown->close_when_sent();
}

void Session::type(std::string keys, std::function<void()> done) {
    if (terminal_closed_) {
        done();
        return;
    }
    auto held = std::make_shared<std::string>(std::move(keys));
    asio::async_write(terminal_, asio::buffer(*held),
                      [held, done = std::move(done)](const boost::system::error_code&, std::size_t) { done(); });
}

// Output flow control: the next read of the terminal waits until the frame before it has
// gone out to the page, so a session that floods its terminal is held back by its own page
// and never grows the server's memory; without a page nothing more is read at all.
void Session::read_terminal() {
    if (terminal_closed_) return;
    terminal_.async_read_some(asio::buffer(terminal_buffer_), [self = shared_from_this()](
                                                                   const boost::system::error_code& error, std::size_t n) {
        if (error) {
            // EIO: every program of the session has let go of the terminal.
            if (error != asio::error::operation_aborted) self->terminal_closed_ = true;
            return;
        }
        self->forward_terminal(std::string(self->terminal_buffer_.data(), n));
    });
}

void Session::forward_terminal(std::string bytes) {
    const auto shown = peer_.lock();
    if (!shown) {
        held_output_ = std::move(bytes);  // for the page to come, before anything newer
        terminal_paused_ = true;
        return;
    }
    // The frame waits in the page's queue: it must not keep the session alive there.
    shown->send(frame(FrameType::terminal, bytes), [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        if (!self->peer_.expired()) {
            self->read_terminal();
        } else {
            self->terminal_paused_ = true;
        }
    });
}

void Session::read_tones() {
    tones_.async_read_some(asio::buffer(tone_buffer_), [self = shared_from_this()](const boost::system::error_code& error,
                                                                                  std::size_t n) {
        if (error) return;  // every program has closed the channel
        for (std::size_t i = 0; i < n; ++i) {
            const char c = self->tone_buffer_[i];
            if (c != '\n') {
                if (self->tone_line_.size() < tone_line_limit) self->tone_line_ += c;
                continue;
            }
            // Tones are heard only in a page that is there: without one they are dropped.
            if (auto shown = self->peer_.lock()) {
                if (auto json = tone_event_json(self->tone_line_)) shown->send(frame(FrameType::tone, *json));
            }
            self->tone_line_.clear();
        }
        self->read_tones();
    });
}

// Read for as long as any program of the session holds the channel, past the session's
// end too: a line told late (by the terminal's guardian, the last to go) is still named.
// Only waited on here, and read by take_waiting_notices alone, so that the session's end
// may take what is waiting too without a line coming in out of order.
void Session::read_notices() {
    notices_.async_wait(asio::posix::descriptor_base::wait_read,
                        [self = shared_from_this()](const boost::system::error_code& error) {
                            if (!error && self->take_waiting_notices()) self->read_notices();
                        });
}

bool Session::take_waiting_notices() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(notices_.native_handle(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0) return false;  // every program has closed the channel
        take_notices(buffer, static_cast<std::size_t>(n));
    }
}

void Session::take_notices(const char* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != '\n') {
            if (notice_line_.size() < notice_line_limit) notice_line_ += bytes[i];
            continue;
        }
        told(notice_line_);
        notice_line_.clear();
    }
}

// A line told by the session's programs: on the server's standard error, as a terminal
// run shows it, and a report it names as kept is listed in the page as one, to be
// downloaded from where it is.
void Session::told(const std::string& line) {
    std::string shown = line;
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // nothing to steer the server's terminal
    }
    std::fprintf(stderr, "%s\n", shown.c_str());
    const std::string file = kept_report_named(line);
    if (file.empty()) return;
    Report report;
    report.number = next_report_++;
    report.path = report.kept = file;
    report.printed = std::time(nullptr);
    report.why = unprinted_why(line, file);
    std::error_code error;
    report.size = std::filesystem::file_size(file, error);
    if (error) return;
    reports_[report.number] = report;
    send_event(report_json(report));
    send_event(kept_json(report));
}

void Session::add_report(const std::string& name) {
    Report report;
    report.number = next_report_++;
    report.path = reports_folder_ + "/" + name;
    report.printed = std::time(nullptr);
    std::error_code error;
    report.size = std::filesystem::file_size(report.path, error);
    if (error) return;
    reports_[report.number] = report;
    send_event(report_json(report));
}

std::optional<std::string> Session::report_bytes(int number) const {
    const auto found = reports_.find(number);
    std::string bytes;
    if (found == reports_.end() || !read_report(found->second.path, bytes)) return std::nullopt;
    return bytes;
}

void Session::report_received(int number, std::uintmax_t size) {
    const auto found = reports_.find(number);
    if (found == reports_.end() || found->second.downloaded || found->second.size != size) return;
    found->second.downloaded = true;
    if (found->second.kept.empty()) mark_delivered(found->second.path);
}

void Session::send_event(const std::string& json) {
    if (auto shown = peer_.lock()) shown->send(frame(FrameType::event, json));
}

void Session::hang_up() {
    if (hung_up_ || finished_) return;
    hung_up_ = true;
    wait_for_page_.cancel();
    // Closing the terminal is the hang-up its programs see; the signal is sent as well in
    // case one of them has let go of the terminal.
    boost::system::error_code ignored;
    terminal_.close(ignored);
    terminal_closed_ = true;
    if (!leader_gone_) kill(-leader_, SIGHUP);
    grace_.expires_after(grace_time);
    grace_.async_wait([weak = weak_from_this()](const boost::system::error_code& error) {
        if (error) return;
        if (auto self = weak.lock()) {
            if (!self->leader_gone_) kill(-self->leader_, SIGKILL);
        }
    });
}

void Session::leader_exited() {
    if (leader_gone_) return;
    leader_gone_ = true;
    // The group is still there while its leader is unreaped: whatever is left of it goes.
    kill(-leader_, SIGKILL);
    zenola::pc::wait_for_process(leader_);
    finish();
}

void Session::finish() {
    if (finished_) return;
    finished_ = true;
    grace_.cancel();
    wait_for_page_.cancel();
    boost::system::error_code ignored;
    terminal_.close(ignored);
    tones_.close(ignored);
    reports_watch_->unwatch(watch_number_);
    watch_number_ = -1;
    terminal_closed_ = true;
    // The lines the programs told before they went, those that name reports kept as they
    // printed among them, are in the channel already: taken now, so the page hears of them
    // before the session's end. The channel stays open for any told later.
    take_waiting_notices();
    // Reports no one took are kept as the suite keeps a job no printer took; the page is
    // told where each went, and can still download it from there while it stays open.
    for (auto& [number, report] : reports_) {
        if (report.downloaded || !report.kept.empty()) continue;
        std::string bytes;
        if (!read_report(report.path, bytes)) {
            std::fprintf(stderr, "zenola: report %d of a browser session could not be read back: %s\n", number,
                         report.path.c_str());
            continue;
        }
        report.kept = keep_undelivered_report(bytes, report.printed, "its browser session ended before it was downloaded");
        if (report.kept.empty()) continue;
        report.path = report.kept;
        send_event(kept_json(report));
    }
    // Everything the folder held is kept or delivered now (a report that could not be
    // read back stays, in a folder the next server's sweep looks at again).
    const bool all_safe = std::none_of(reports_.begin(), reports_.end(),
                                       [](const auto& r) { return !r.second.downloaded && r.second.kept.empty(); });
    if (all_safe) {
        remove_in_time(io_, std::move(folder_));
    } else {
        folder_->abandon();
    }
    // The page stays connected, so that it can still show and download the reports.
    send_event(json_text({{"event", "ended"}, {"message", "The session has ended. Reload the page for a new one."}}));
    auto self = shared_from_this();  // the registry lets go of it in `ended_`
    if (ended_) ended_(*this);
}

}  // namespace zenola::web
