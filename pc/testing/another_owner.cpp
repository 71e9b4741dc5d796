// A file of another user, for tests run by an ordinary user, who cannot give a file away:
// loaded into a program (LD_PRELOAD) or linked into a test program, it makes fstat report
// the file that FAKED_ANOTHER_OWNER names (matched by device and inode, so by any path or
// descriptor) as owned by a user other than the caller, as root's chown would leave it.
// Everything else fstat reports is the file's own. Tests only; never installed.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {

using Fstat = int (*)(int, struct stat*);

void fake_owner(int result, struct stat* info) {
    const char* path = std::getenv("FAKED_ANOTHER_OWNER");
    struct stat named {};
    if (result == 0 && path != nullptr && *path != '\0' && stat(path, &named) == 0 && named.st_dev == info->st_dev &&
        named.st_ino == info->st_ino) {
        info->st_uid = geteuid() + 1;
    }
}

Fstat next(const char* name) { return reinterpret_cast<Fstat>(dlsym(RTLD_NEXT, name)); }

}  // namespace

extern "C" int fstat(int fd, struct stat* info) {
    static const Fstat real = next("fstat");
    const int result = real(fd, info);
    fake_owner(result, info);
    return result;
}

extern "C" int fstat64(int fd, struct stat64* info) {
    static const Fstat real = next("fstat64");
    const int result = real(fd, reinterpret_cast<struct stat*>(info));
    fake_owner(result, reinterpret_cast<struct stat*>(info));
    return result;
}
