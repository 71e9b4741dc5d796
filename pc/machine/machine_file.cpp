/*
 * Maps a session's machine file into this process after checking it in two stages. First the
 * folder and the file are judged by owner, kind, mode and size through open descriptors; then,
 * once mapped, the contents are checked field by field by machine_fault. The first check that
 * fails ends the attempt and gives its reason, and what was opened or mapped until then is let go.
 * On success the caller holds the mapping until it passes it to release_machine_file.
 */
#include "pc/machine/machine_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "pc/machine/calendar.h"

namespace zenola::pc {
namespace {

bool is_flag(std::uint8_t value) { return value <= 1; }

// Years 1 to 9999 are all the calendar and the clock's readings are made for.
bool clock_origin_sound(std::int64_t seconds) {
    return seconds >= seconds_from_civil({1, 1, 1, 0, 0, 0}) && seconds <= seconds_from_civil({9999, 12, 31, 23, 59, 59});
}

// Far more fine ticks than any session lives (about 490,000 years), and exact as a double.
constexpr std::uint64_t fine_tick_limit = std::uint64_t{1} << 53;

std::string system_reason(int error) { return std::strerror(error); }

}  // namespace

std::optional<std::string> machine_fault(const Machine& m) {
    // Checked before all else, since the fields below mean what they should only if the file was
    // laid out by the same struct.
    if (m.magic != machine_magic || m.version != machine_version || m.size != sizeof(Machine)) {
        return "it is not a machine file of this version of the suite";
    }
    const Cursor& c = m.cursor;
    if (c.row < 1 || c.row > screen_rows || c.column < 1 || c.column > screen_columns || !is_flag(c.pending_wrap)) {
        return "its cursor stands outside the screen";
    }
    // The head is an index, 0 to 63, but the count may be 64 as well, which is a full buffer.
    if (m.keys.head >= key_queue_capacity || m.keys.count > key_queue_capacity) {
        return "its keyboard buffer's head or count lies outside the buffer";
    }
    if (!is_flag(m.break_flag.load()) || !is_flag(m.scripted)) return "its break flag or run kind is neither 0 nor 1";
    // Monotonic times are subtracted from the clock's reading now: both must be ones it gives.
    if (!clock_origin_sound(m.clock_start_seconds) || m.fine_ticks >= fine_tick_limit || m.monotonic_origin_ns < 0 ||
        m.terminal.pending_since_ns > static_cast<std::uint64_t>(INT64_MAX)) {
        return "its clock lies outside the years 1 to 9999";
    }
    // An offset equal to the limit is sound: a script of the greatest length has then been read to
    // its end.
    if (m.script.offset > max_key_script_bytes || !is_flag(m.script.exhausted)) {
        return "its place in the key script lies beyond the longest script";
    }
    const Nesting& n = m.nesting;
    if (n.depth < 1 || n.depth > nesting_limit || !is_flag(n.start_refused) ||
        (n.ending_status != 0 && n.ending_status != 1 && n.ending_status != 3)) {
        return "its record of the programs running lies outside its bounds";
    }
    const TerminalState& t = m.terminal;
    // Any count of pending bytes is within them: the count is one byte.
    static_assert(sizeof t.pending == 255 && sizeof t.pending_length == 1);
    // Column 81 is allowed because the cursor may stand just past column 80. Row 0 means the
    // position is unknown, so column 0 passes with it, while row 5 with column 0 is refused.
    if (!is_flag(t.shown_valid) || !is_flag(t.cursor_visible) || !is_flag(t.hardware_cursor_shown) ||
        !is_flag(t.hardware_attribute_known) || !is_flag(t.small_window_notice) || !is_flag(t.child_attached) ||
        !is_flag(t.session_settings_saved) || !is_flag(t.given_back) || t.hardware_cursor_row > screen_rows ||
        t.hardware_cursor_column > screen_columns + 1 || (t.hardware_cursor_row != 0 && t.hardware_cursor_column < 1)) {
        return "its record of the terminal lies outside the screen";
    }
    if (m.notices.length > notices_capacity || !is_flag(m.notices.told)) {
        return "its lines for after the session lie outside their bounds";
    }
    // Without a 0 byte inside the array, reading the line as a string would run on into the memory
    // after it.
    for (const PendingNotice& pending : m.pending_notices) {
        if (pending.pid < 0 || std::memchr(pending.line, '\0', sizeof pending.line) == nullptr) {
            return "a pending line of a program lies outside its bounds";
        }
    }
    return std::nullopt;
}

std::variant<Machine*, MachineFileRefusal> attach_machine_file(const std::string& path) {
    // "machine" gives the folder ".", "/machine" gives "/" and "/a/b/machine" gives "/a/b". The
    // root needs its own case, since cutting at slash 0 would leave an empty folder name.
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);

    // The folder first, then the file inside it through the folder's descriptor, so the
    // file checked is the one in the folder checked.
    const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder_fd < 0) {
        const int error = errno;
        if (error == ENOENT) return MachineFileRefusal{true, "its folder does not exist"};
        return MachineFileRefusal{false, "its folder cannot be opened (" + system_reason(error) + ")"};
    }
    struct stat info {};
    // Whoever can write to the folder could put another file in this one's place, whatever the
    // file's own mode.
    if (fstat(folder_fd, &info) != 0 || info.st_uid != geteuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        close(folder_fd);
        return MachineFileRefusal{false, "its folder is not the user's own, or others can write to it"};
    }
    // Non-blocking, so that a FIFO put in its place cannot hold the open up.
    const int fd = openat(folder_fd, name.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Kept before close, which may change errno.
    const int open_error = errno;
    close(folder_fd);
    if (fd < 0) {
        if (open_error == ENOENT) return MachineFileRefusal{true, "it does not exist"};
        if (open_error == ELOOP) return MachineFileRefusal{false, "it is a symbolic link"};
        return MachineFileRefusal{false, "it cannot be opened (" + system_reason(open_error) + ")"};
    }
    std::string fault;
    // The descriptor is examined, not the path, so the answers hold for the very file that gets
    // mapped. The mode must match exactly, set-id and sticky bits included: 0400 is refused as
    // well as 0644. The size must match before mapping, because touching a mapped page wholly past
    // the end of the file raises SIGBUS.
    if (fstat(fd, &info) != 0) {
        fault = "it cannot be examined";
    } else if (!S_ISREG(info.st_mode)) {
        fault = "it is not a regular file";
    } else if (info.st_uid != geteuid()) {
        fault = "it belongs to another user";
    } else if ((info.st_mode & 07777) != 0600) {
        fault = "its mode is not 0600";
    } else if (info.st_size != static_cast<off_t>(sizeof(Machine))) {
        fault = "its size is not that of a machine";
    }
    void* memory = MAP_FAILED;
    if (fault.empty()) {
        // Shared, so that what this process writes is seen by the other programs that map the
        // file; a private mapping would keep the changes to itself.
        memory = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED) fault = "it cannot be mapped (" + system_reason(errno) + ")";
    }
    // The mapping outlives the descriptor, so it is closed on success and failure alike.
    close(fd);
    if (!fault.empty()) return MachineFileRefusal{false, fault};
    auto* machine = static_cast<Machine*>(memory);
    // The contents can be judged only once mapped, so a refusal here has to undo the mapping
    // itself.
    if (auto unsound = machine_fault(*machine)) {
        munmap(memory, sizeof(Machine));
        return MachineFileRefusal{false, *unsound};
    }
    return machine;
}

void release_machine_file(Machine* machine) {
    // Only this process's view goes; the file and the other programs' mappings stay. The pointer
    // must not be used afterwards.
    if (machine != nullptr) munmap(machine, sizeof(Machine));
}

}  // namespace zenola::pc
