// A library the fault tests preload into a program so that one system call fails on the
// files under one path, as a failing disk or a network file system makes it fail:
//   FAULTY_CALL=close|fsync  FAULTY_PATH=PREFIX
// close() then closes the descriptor but reports EIO, and fsync() reports EIO without
// flushing, for every descriptor whose file's path begins with PREFIX. Any other call,
// and any other file, goes to the system as ever.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool faulty(const char* call, int fd) {
    const char* wanted = std::getenv("FAULTY_CALL");
    const char* prefix = std::getenv("FAULTY_PATH");
    if (wanted == nullptr || prefix == nullptr || *prefix == '\0' || std::strcmp(wanted, call) != 0) return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length < 0) return false;
    path[length] = '\0';
    return std::strncmp(path, prefix, std::strlen(prefix)) == 0;
}

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int close(int fd) {
    static const auto system_close = real<int (*)(int)>("close");
    const bool fails = faulty("close", fd);
    const int result = system_close(fd);
    if (fails && result == 0) {
        errno = EIO;
        return -1;
    }
    return result;
}

extern "C" int fsync(int fd) {
    static const auto system_fsync = real<int (*)(int)>("fsync");
    if (faulty("fsync", fd)) {
        errno = EIO;
        return -1;
    }
    return system_fsync(fd);
}
