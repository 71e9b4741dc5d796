#include "pc/scripted/scripted.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <variant>

#include "pc/machine/clock.h"
#include "pc/machine/key_queue.h"
#include "pc/machine/output_file.h"
#include "pc/scripted/key_script.h"
#include "pc/scripted/snapshot.h"

namespace zenola::pc {
namespace {

[[noreturn]] void refuse_key_script(const std::string& why);

// The key script, read a block at a time from wherever the session stands in it.
struct KeyScriptFile {
    int fd = -1;
    std::string path;
    std::array<char, 4096> block{};
    std::uint64_t block_start = 0;  // offset in the script of block[0]
    std::size_t block_length = 0;
    bool loaded = false;

    // The script's text from `offset` on: at least max_key_text_bytes of it, or all that
    // is left; empty at the end of the script. A script that grows while the session runs
    // still ends at max_key_script_bytes.
    std::string_view from(std::uint64_t offset) {
        if (offset >= max_key_script_bytes) return {};
        const bool inside = offset >= block_start && offset - block_start <= block_length;
        const std::size_t ahead = inside ? block_length - static_cast<std::size_t>(offset - block_start) : 0;
        if (!loaded || !inside || (ahead < max_key_text_bytes && block_length == block.size())) fill(offset);
        const std::size_t skip = static_cast<std::size_t>(offset - block_start);
        return {block.data() + skip, block_length - skip};
    }

    void fill(std::uint64_t offset) {
        block_start = offset;
        block_length = 0;
        loaded = true;
        const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), max_key_script_bytes - offset));
        while (block_length < wanted) {
            const ssize_t n = pread(fd, block.data() + block_length, wanted - block_length,
                                    static_cast<off_t>(offset + block_length));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) refuse_key_script("cannot read the key script " + shown_setting(path) + ": " + std::strerror(errno));
            if (n == 0) break;
            block_length += static_cast<std::size_t>(n);
        }
    }
};

KeyScriptFile script;
int transcript_fd = -1;
std::string transcript_path;

// Snapshots wait here, whole, and go out together: before a child takes over (so its
// snapshots follow), when the program ends, and from a signal that ends it. Its room is
// made once, so appending never allocates and the signal handler may write it.
constexpr std::size_t held_room = 64 * 1024;
std::string held_snapshots;

void transcript_failed() {
    note_output_failure("ZENOLA_SCREEN: cannot write the transcript " + shown_setting(transcript_path) + ": " +
                        std::strerror(errno));
    close(transcript_fd);
    transcript_fd = -1;
}

void flush_transcript() {
    if (transcript_fd >= 0 && !held_snapshots.empty() && !write_whole(transcript_fd, held_snapshots)) {
        transcript_failed();
    }
    held_snapshots.clear();
}

// Async-signal-safe: one write loop over what is held, nothing allocated or freed.
void flush_transcript_from_signal() {
    if (transcript_fd < 0) return;
    const char* data = held_snapshots.data();
    const std::size_t length = held_snapshots.size();
    for (std::size_t done = 0; done < length;) {
        const ssize_t n = write(transcript_fd, data + done, length - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

// The session's first program is checking its settings: there is no session yet.
bool checking_at_start = false;

// A key script refused before the session began ends it on the blank screen it would
// have started with, and the transcript says so as any session's end does.
[[noreturn]] void refuse_key_script(const std::string& why) {
    if (checking_at_start && !transcript_path.empty()) {
        const OpenedOutput opened = open_output(transcript_path);
        if (const auto* fd = std::get_if<int>(&opened)) {
            static const Machine blank{};
            std::string text;
            format_snapshot(text, blank, program_name(), 0, "end");
            write_whole(*fd, text);
            close(*fd);
        }
    }
    if (checking_at_start) refuse_to_start(2, why);
    std::fprintf(stderr, "%s: %s\n", program_name().c_str(), why.c_str());
    exit_process(2);
}

[[noreturn]] void bad_key(std::uint64_t offset, const KeyScriptError& fault) {
    refuse_key_script("key script " + shown_setting(script.path) + ", byte " + std::to_string(offset + fault.offset) +
                      ": " + fault.message);
}

// The key at `offset`, and how many bytes it takes; nothing at the end of the script.
std::optional<ReadKey> key_at(std::uint64_t offset) {
    const std::string_view text = script.from(offset);
    if (text.empty()) return std::nullopt;
    auto read = read_scripted_key(text);
    if (const auto* fault = std::get_if<KeyScriptError>(&read)) bad_key(offset, *fault);
    return std::get<ReadKey>(std::move(read));
}

void open_script_file(const std::string& path) {
    script.path = path;
    // Non-blocking, so that a FIFO named by mistake cannot hold the start up.
    script.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    std::string fault;
    struct stat info {};
    if (script.fd < 0) {
        fault = std::strerror(errno);
    } else if (fstat(script.fd, &info) != 0) {
        fault = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        fault = "it is not a regular file";
    } else if (static_cast<std::uint64_t>(info.st_size) > max_key_script_bytes) {
        fault = "it is larger than 1 MiB";
    }
    if (!fault.empty()) refuse_key_script("cannot read the key script " + shown_setting(path) + ": " + fault);
}

void append_snapshot(const Machine& machine, std::uint32_t key_number, std::string_view label) {
    if (transcript_fd < 0) return;
    if (held_snapshots.size() + longest_snapshot_bytes > held_room) flush_transcript();
    format_snapshot(held_snapshots, machine, program_name(), key_number, label);
}

}  // namespace

void open_key_script(const Settings& settings, bool check_every_key) {
    transcript_path = settings.screen_path;
    checking_at_start = check_every_key;
    open_script_file(settings.keys_path);
    if (check_every_key) {
        std::uint64_t offset = 0;
        while (const auto key = key_at(offset)) offset += key->length;
    }
    checking_at_start = false;
}

void open_transcript(const Settings& settings) {
    if (settings.screen_path.empty()) return;
    transcript_path = settings.screen_path;
    const OpenedOutput opened = open_output(transcript_path);
    if (const auto* why = std::get_if<std::string>(&opened)) {
        refuse_to_start(1, "ZENOLA_SCREEN: cannot write the transcript " + shown_setting(transcript_path) + ": " + *why);
    }
    transcript_fd = std::get<int>(opened);
    held_snapshots.reserve(held_room + longest_snapshot_bytes);
    at_hand_over(flush_transcript);
    at_fatal_signal(flush_transcript_from_signal);
}

void scripted_wait_for_key(Machine& machine) {
    advance_virtual_clock();
    ScriptState& state = machine.script;
    const auto key = key_at(state.offset);
    if (!key) {
        append_snapshot(machine, state.keys_pressed, "end");
        state.exhausted = 1;
        machine.nesting.ending_status = 3;
        exit_process(3);
    }
    append_snapshot(machine, state.keys_pressed + 1, key->key.label);
    end_if_output_failed();
    state.offset += key->length;
    ++state.keys_pressed;
    if (key->key.is_break) {
        machine.break_flag = 1;
    } else {
        push_key(machine, key->key.event);
    }
}

void finish_scripted_run(Machine& machine, bool session_owner) {
    if (session_owner && !machine.script.exhausted) append_snapshot(machine, machine.script.keys_pressed, "end");
    flush_transcript();
}

}  // namespace zenola::pc
