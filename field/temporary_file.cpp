/*
 * Opens a scratch file that keeps no directory entry, so its space is freed once the last
 * descriptor closes.
 */
#include "field/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace zenola::field {

std::string temporary_folder() {
    const char* folder = std::getenv("TMPDIR");
    // A relative or empty TMPDIR is ignored.
    return folder && folder[0] == '/' ? folder : "/tmp";
}

int unnamed_temporary_file() {
    const std::string folder = temporary_folder();
    int descriptor = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Other errors, such as no descriptors left, go straight back with errno as open set it.
    if (descriptor >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return descriptor;
    // A file system without O_TMPFILE: a named file, removed at once.
    std::string name = folder + "/zenola-XXXXXX";
    descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor >= 0) ::unlink(name.c_str());
    return descriptor;
}

}  // namespace zenola::field
