// zenola --web: the suite served to a browser on this machine.
#include <fcntl.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/machine/process.h"
#include "web/server.h"
#include "web/server_command_line.h"

namespace {

using namespace zenola::web;

// The folder session folders are made in: the user's runtime folder, else the temporary
// one, provided its path has no blank (the printer setting that names a session's job
// writer is split on blanks).
std::string session_folder_base() {
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] != '/') continue;
        const std::string folder = value;
        if (folder.find_first_of(" \t\n") == std::string::npos && access(folder.c_str(), W_OK | X_OK) == 0) return folder;
    }
    return "/tmp";
}

std::string beside_this_program(const std::string& name) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : self.parent_path()).string() + "/" + name;
}

// The address carries the key, and another program's arguments are readable by every user
// of the machine: the browser is handed a file of the user's own (0600) that sends it on.
// The file's path, or "" (with the reason said) when it cannot be written.
std::string write_redirect_file(const std::string& folder, const std::string& address) {
    std::string path = folder + "/zenola-web-open-XXXXXX.html";
    const int fd = mkstemps(path.data(), 5);
    if (fd < 0) {
        std::fprintf(stderr, "zenola: cannot write the page that opens the browser in %s: open the address above in a browser\n",
                     folder.c_str());
        return "";
    }
    const std::string page = "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<meta name=\"referrer\" content=\"no-referrer\">\n"
                             "<meta http-equiv=\"refresh\" content=\"0;url=" + address + "\">\n<title>ZENOLA</title>\n"
                             "<a href=\"" + address + "\">ZENOLA</a>\n";
    const bool written = write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size());
    if (close(fd) != 0 || !written) {
        unlink(path.c_str());
        std::fprintf(stderr, "zenola: cannot write %s: open the address above in a browser\n", path.c_str());
        return "";
    }
    return path;
}

void open_in_browser(const std::string& file) {
    const std::string program = zenola::pc::program_in_path("xdg-open");
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    zenola::pc::ProcessStart start;
    start.path = program;
    start.arguments = {"xdg-open", file};
    start.descriptors = {{STDIN_FILENO, STDIN_FILENO}, {STDOUT_FILENO, quiet}, {STDERR_FILENO, quiet}};
    if (program.empty() || quiet < 0 || !zenola::pc::start_process(start).started()) {
        std::fprintf(stderr, "zenola: xdg-open is not installed: open the address above in a browser\n");
    }
    if (quiet >= 0) close(quiet);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = parse_command_line(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "zenola: %s\n%s", error.c_str(), usage);
        return 2;
    }
    if (options->help) {
        std::fputs(usage, stdout);
        return 0;
    }
    // A page that goes away mid-write is an error of that write, not the server's end.
    signal(SIGPIPE, SIG_IGN);

    ServerSettings settings;
    settings.port = options->port;
    settings.session_limit = options->sessions;
    settings.assets = options->assets;
    settings.session.programs = std::filesystem::absolute(options->programs).lexically_normal().string();
    settings.session.job_writer = beside_this_program("zenola-web-job");
    settings.session.folder_base = session_folder_base();
    settings.session.reattach_time = std::chrono::seconds(options->reattach_seconds);
    if (access((settings.session.programs + "/ZENOLA.EXE").c_str(), X_OK) != 0) {
        std::fprintf(stderr, "zenola: no launcher in %s\n", settings.session.programs.c_str());
        return 1;
    }

    boost::asio::io_context io;
    std::unique_ptr<Server> server;
    try {
        server = std::make_unique<Server>(io, settings);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zenola: the server cannot start: %s\n", failure.what());
        return 1;
    }
    const std::string address = server->origins().address() + "#k=" + server->token();
    std::printf("%s\n", address.c_str());
    std::fflush(stdout);
    // The redirect file lives as long as the server (the browser may be slow to read it).
    const std::string redirect = options->open ? write_redirect_file(settings.session.folder_base, address) : "";
    if (!redirect.empty()) open_in_browser(redirect);

    boost::asio::signal_set stop_signals(io, SIGINT, SIGTERM, SIGHUP);
    boost::asio::steady_timer last_words(io);
    stop_signals.async_wait([&](const boost::system::error_code& failure, int) {
        if (failure) return;
        server->stop([&] {
            stop_signals.cancel();
            // The pages are told their sessions ended; their connections close meanwhile.
            last_words.expires_after(std::chrono::milliseconds(300));
            last_words.async_wait([&](const boost::system::error_code&) { io.stop(); });
        });
    });
    io.run();
    if (!redirect.empty()) unlink(redirect.c_str());
    return 0;
}
