#include "pc/machine/notices.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pc/machine/output_file.h"

namespace zenola::pc::notices {
namespace {

int output = STDERR_FILENO;

std::size_t line_length(const PendingNotice& pending) {
    const void* end = std::memchr(pending.line, '\0', sizeof pending.line);
    return end == nullptr ? sizeof pending.line : static_cast<std::size_t>(static_cast<const char*>(end) - pending.line);
}

void tell_pending(Machine& m, PendingNotice& pending) {
    if (__atomic_load_n(&pending.pid, __ATOMIC_ACQUIRE) == 0) return;
    tell(m, pending.line, line_length(pending));
    __atomic_store_n(&pending.pid, 0, __ATOMIC_RELEASE);
}

}  // namespace

bool store(Machine& m, const char* line, std::size_t length) {
    Notices& n = m.notices;
    if (__atomic_load_n(&n.told, __ATOMIC_ACQUIRE) != 0) return false;
    // Lines from different programs, or from a signal handler in the middle of another
    // line, each claim their own stretch.
    std::uint32_t at = __atomic_load_n(&n.length, __ATOMIC_ACQUIRE);
    do {
        if (at > sizeof n.text || length + 1 > sizeof n.text - at) return false;
    } while (!__atomic_compare_exchange_n(&n.length, &at, static_cast<std::uint32_t>(at + length + 1), false,
                                          __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE));
    std::memcpy(n.text + at, line, length);
    n.text[at + length] = '\n';
    return true;
}

void tell_now(const char* line, std::size_t length) {
    char text[8192];
    if (length > sizeof text - 1) length = sizeof text - 1;
    std::memcpy(text, line, length);
    text[length++] = '\n';
    write_whole(output, std::string_view(text, length));
}

void set_output(int fd) { output = fd; }

int output_descriptor() { return output; }

void tell(Machine& m, const char* line, std::size_t length) {
    if (store(m, line, length)) return;
    // Out of room: a terminal run's screen is no place for the line, so it is counted
    // instead, and the session's end says how many did not fit. Once the lines were
    // written out, or in a scripted run, it is told at once.
    if (__atomic_load_n(&m.notices.told, __ATOMIC_ACQUIRE) == 0 && m.scripted == 0) {
        __atomic_add_fetch(&m.notices.dropped, 1, __ATOMIC_ACQ_REL);
        return;
    }
    tell_now(line, length);
}

void repeat(Machine& m) {
    for (int depth = 1; depth <= nesting_limit; ++depth) {
        PendingNotice& pending = m.pending_notices[depth - 1];
        const pid_t pid = __atomic_load_n(&pending.pid, __ATOMIC_ACQUIRE);
        if (pid != 0 && pid != getpid()) tell_pending(m, pending);
    }
    Notices& n = m.notices;
    if (__atomic_exchange_n(&n.told, 1, __ATOMIC_ACQ_REL) != 0) return;
    const std::uint32_t length = __atomic_load_n(&n.length, __ATOMIC_ACQUIRE);
    write_whole(output, std::string_view(n.text, length < sizeof n.text ? length : sizeof n.text));
    const std::uint32_t dropped = __atomic_load_n(&n.dropped, __ATOMIC_ACQUIRE);
    if (dropped != 0) {
        // "N more lines did not fit", made without allocating.
        const char* rest = dropped == 1 ? " more line did not fit" : " more lines did not fit";
        char line[64];
        std::size_t at = 16;
        for (std::uint32_t left = dropped; left != 0; left /= 10) line[--at] = static_cast<char>('0' + left % 10);
        std::size_t end = 16;
        for (; *rest != '\0'; ++rest) line[end++] = *rest;
        tell_now(line + at, end - at);
    }
}

bool repeated(const Machine& m) { return __atomic_load_n(&m.notices.told, __ATOMIC_ACQUIRE) != 0; }

void set_pending(Machine& m, int depth, const char* line, std::size_t length) {
    if (depth < 1 || depth > nesting_limit) return;
    PendingNotice& pending = m.pending_notices[depth - 1];
    // Withdrawn while it is rewritten, so that no reader sees half a line.
    __atomic_store_n(&pending.pid, 0, __ATOMIC_RELEASE);
    const std::size_t kept = length < sizeof pending.line - 1 ? length : sizeof pending.line - 1;
    std::memcpy(pending.line, line, kept);
    pending.line[kept] = '\0';
    __atomic_store_n(&pending.pid, static_cast<std::int32_t>(getpid()), __ATOMIC_RELEASE);
}

void settle_pending(Machine& m, int depth, bool tell) {
    if (depth < 1 || depth > nesting_limit) return;
    PendingNotice& pending = m.pending_notices[depth - 1];
    if (__atomic_load_n(&pending.pid, __ATOMIC_ACQUIRE) != static_cast<std::int32_t>(getpid())) return;
    if (tell) {
        tell_pending(m, pending);
    } else {
        __atomic_store_n(&pending.pid, 0, __ATOMIC_RELEASE);
    }
}

void tell_pending_from(Machine& m, int depth) {
    for (int d = depth < 1 ? 1 : depth; d <= nesting_limit; ++d) tell_pending(m, m.pending_notices[d - 1]);
}

}  // namespace zenola::pc::notices
