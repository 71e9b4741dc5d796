// The printer of a browser session: the suite's printer port feeds each job to this
// program's standard input, and it keeps the job as one file of the session's reports
// folder (ZENOLA_WEB_JOBS). The file appears under its final name only once the job is
// whole, so the server never offers half a report.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

int fail(const std::string& why) {
    std::fprintf(stderr, "zenola-web-job: %s\n", why.c_str());
    return 1;
}

}  // namespace

int main() {
    const char* folder = std::getenv("ZENOLA_WEB_JOBS");
    if (folder == nullptr || folder[0] != '/') return fail("ZENOLA_WEB_JOBS names no folder");
    std::string partial = std::string(folder) + "/.job-XXXXXX";
    const int fd = mkostemp(partial.data(), O_CLOEXEC);
    if (fd < 0) return fail("cannot create a job file in " + std::string(folder));
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            unlink(partial.c_str());
            return fail("the job could not be read");
        }
        if (n == 0) break;
        if (!write_all(fd, buffer, static_cast<std::size_t>(n))) {
            unlink(partial.c_str());
            return fail("the job could not be written");
        }
    }
    if (fsync(fd) != 0 || close(fd) != 0) {
        unlink(partial.c_str());
        return fail("the job could not be written");
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::string whole = std::string(folder) + "/job-" + std::to_string(now.tv_sec) + "-" +
                              std::to_string(now.tv_nsec) + "-" + std::to_string(getpid()) + ".prn";
    if (rename(partial.c_str(), whole.c_str()) != 0) {
        unlink(partial.c_str());
        return fail("the job could not be named");
    }
    return 0;
}
