#include "pc/machine/session.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <utility>
#include <vector>

#include "pc/machine/calendar.h"
#include "pc/machine/child_process.h"
#include "pc/machine/guardian.h"
#include "pc/machine/machine_file.h"
#include "pc/machine/notices.h"
#include "pc/machine/output_file.h"
#include "pc/machine/session_folder.h"

namespace zenola::pc {
namespace {

constexpr const char* machine_variable = "ZENOLA_MACHINE";

Machine* shared_machine = nullptr;
SessionBackend backend{};
Settings process_settings;
std::string process_name;
bool session_owner = false;
pid_t session_owner_pid = 0;  // the session's first program (this one, when session_owner)
pid_t parent_at_start = 0;    // the program that started this one
int own_depth = 0;            // how deep in the session this program runs (the first: 1)
// This process ends the session: it is its first program, or the last left of it.
volatile sig_atomic_t ends_session = 0;
bool terminal_taken = false;
std::vector<void (*)()> exit_actions;
std::vector<void (*)()> hand_over_actions;
constexpr int most_signal_actions = 4;
void (*signal_actions[most_signal_actions])() = {};
// Outputs opened at the start only to check them, held for the program's life.
std::vector<int> checked_outputs;

// The first output failure of this process, written once by whichever thread met it.
std::atomic<bool> output_failure_claimed{false};
std::atomic<bool> output_failure_noted{false};
std::string output_failure;
// A report was lost: told already, it makes the session's end a failure.
bool report_lost = false;

// Kept in plain arrays so the signal handler can remove the files without allocating.
char machine_path[4096];
char machine_folder[4096];

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

Settings read_settings() {
    Settings s;
    s.keys_path = environment("ZENOLA_KEYS");
    s.screen_path = environment("ZENOLA_SCREEN");
    s.printer_set = std::getenv("ZENOLA_PRINTER") != nullptr;
    s.printer = environment("ZENOLA_PRINTER");
    s.sound_path = environment("ZENOLA_SOUND");
    s.clock = environment("ZENOLA_CLOCK");
    s.tones = environment("ZENOLA_TONES");
    s.notices = environment("ZENOLA_NOTICES");
    return s;
}

void remove_machine_files() {
    if (!ends_session) return;
    if (machine_path[0] != '\0') unlink(machine_path);
    if (machine_folder[0] != '\0') rmdir(machine_folder);
}

// Writes the told lines on standard error; async-signal-safe, so a signal's way out
// tells them too.
void repeat_notices() {
    if (ends_session && shared_machine != nullptr) notices::repeat(*shared_machine);
}

// In the guardian, once every program of the session has ended: when none of them saw
// to the session's end (the first program killed outright at a menu), the terminal back
// as the session found it, the lines told, the session's folder removed.
void end_session_in_guardian() {
    if (notices::repeated(*shared_machine)) return;
    backend.restore_terminal_after_session(*shared_machine);
    repeat_notices();
    remove_machine_files();
}

bool parent_alive() { return getppid() == parent_at_start; }

// Nothing of the session above this program is left to put the terminal back and remove
// the session's folder: it is the session's first program, or that program and this
// one's parent have both gone (killed outright, so that they ended the session's programs
// below them by their own death). Async-signal-safe.
bool last_of_session() {
    if (session_owner) return true;
    if (parent_alive()) return false;
    return session_owner_pid <= 0 || process_gone(session_owner_pid);
}

// Signals that end the process. The programs below this one end first; then the terminal
// is restored, by the last program of the session fully, by one whose parent waits for it
// only the settings (the parent takes the terminal back itself, and so does the session's
// first program when only the parent has gone); the last program also removes the
// session's folder; and the signal is raised again with its default action so the parent
// sees it.
void on_fatal_signal(int signal_number) {
    end_child_after_signal(signal_number);
    for (auto action : signal_actions) {
        if (action != nullptr) action();
    }
    const bool last = last_of_session();
    if (last) ends_session = 1;
    if (terminal_taken && (last || parent_alive())) backend.restore_terminal_after_signal(last);
    repeat_notices();
    remove_machine_files();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void install_signal_handlers() {
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    // A program whose parent was killed may find the shell back in the terminal's
    // foreground; with SIGTTOU blocked it may still put the settings back (and is not
    // stopped trying).
    sigaddset(&action.sa_mask, SIGTTOU);
    action.sa_flags = SA_RESETHAND;
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        sigaction(signal_number, &action, nullptr);
    }
}

std::int64_t virtual_clock_start(const std::string& setting) {
    if (!setting.empty()) {
        if (auto parsed = parse_clock_setting(setting)) return *parsed;
        refuse_to_start(1, "ZENOLA_CLOCK must read YYYY-MM-DD HH:MM:SS, not \"" + shown_setting(setting) + "\"");
    }
    return host_local_seconds();
}

Machine* map_machine(int fd) {
    void* memory = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return memory == MAP_FAILED ? nullptr : static_cast<Machine*>(memory);
}

// A child of the session: the machine its parent named, as the parent left it, when it
// is safe and sound; none when no session is named or the one named has ended.
bool attach_machine() {
    const std::string path = environment(machine_variable);
    if (path.empty()) return false;
    auto attached = attach_machine_file(path);
    if (auto* refusal = std::get_if<MachineFileRefusal>(&attached)) {
        if (refusal->missing) return false;
        refuse_to_start(1, "the session's machine file " + shown_setting(path) + " is refused: " + refusal->reason);
    }
    shared_machine = std::get<Machine*>(attached);
    // Known to every program of the session, for whichever of them ends last.
    const std::string folder = path.substr(0, path.rfind('/'));
    std::snprintf(machine_path, sizeof machine_path, "%s", path.c_str());
    std::snprintf(machine_folder, sizeof machine_folder, "%s", folder.c_str());
    session_owner_pid = session_folder_owner(folder.substr(folder.rfind('/') + 1));
    guardian::hold_session(machine_path);
    return true;
}

// A program that runs only as its session's first program, started inside a session,
// refuses; its parent's start of it fails, so nothing multiplies.
void refuse_inside_a_session(Machine& m) {
    m.nesting.start_refused = 1;
    release_machine_file(shared_machine);
    shared_machine = nullptr;
    refuse_to_start(1, "runs only as the first program of a session, and one is running already");
}

// The output settings, checked before anything of the session exists: the printer's
// file (opened by the printer when it prints) and the tone log.
void check_outputs(const Settings& s) {
    const auto check = [](const char* setting, const std::string& path) {
        const OpenedOutput checked = check_output(path);
        if (const auto* why = std::get_if<std::string>(&checked)) {
            refuse_to_start(1, std::string(setting) + ": cannot write to " + shown_setting(path) + ": " + *why);
        }
        if (std::get<int>(checked) >= 0) checked_outputs.push_back(std::get<int>(checked));
    };
    if (!s.printer.empty() && s.printer.front() != '|') check("ZENOLA_PRINTER", s.printer);
    if (!s.sound_path.empty()) check("ZENOLA_SOUND", s.sound_path);
}

// The session's first program: a fresh machine in a folder only this user can enter.
void create_machine() {
    std::string base = environment("XDG_RUNTIME_DIR");
    if (base.empty() || access(base.c_str(), W_OK) != 0) base = environment("TMPDIR");
    if (base.empty() || access(base.c_str(), W_OK) != 0) base = "/tmp";
    // Sessions whose first program was killed outright left their folders behind.
    remove_stale_session_folders(base);
    session_owner_pid = getpid();
    std::string folder = session_folder_template(base, session_owner_pid);
    if (mkdtemp(folder.data()) == nullptr) {
        const int error = errno;
        refuse_to_start(1, "cannot make a folder for the session in " + shown_setting(base) + ": " + std::strerror(error));
    }
    const std::string path = folder + "/machine";
    std::snprintf(machine_folder, sizeof machine_folder, "%s", folder.c_str());
    std::snprintf(machine_path, sizeof machine_path, "%s", path.c_str());
    session_owner = true;
    ends_session = 1;

    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        refuse_to_start(1, "cannot create the session's machine file " + shown_setting(path) + ": " + std::strerror(error));
    }
    // Every block of the file is reserved now: a full disk found later, when a page of
    // the mapping is first written, would end the program with SIGBUS, without a word.
    const int reserved = posix_fallocate(fd, 0, sizeof(Machine));
    if (reserved != 0) {
        refuse_to_start(1, "cannot make the session's machine file in " + shown_setting(base) + ": " +
                               std::strerror(reserved));
    }
    Machine* machine = map_machine(fd);
    close(fd);
    if (machine == nullptr) {
        refuse_to_start(1, "cannot map the session's machine file");
    }
    shared_machine = new (machine) Machine{};
    shared_machine->magic = machine_magic;
    shared_machine->version = machine_version;
    shared_machine->size = sizeof(Machine);
    setenv(machine_variable, path.c_str(), 1);
    guardian::hold_session(machine_path);
}

}  // namespace

void start_session(const SessionBackend& shown_by, std::string_view program_name, SessionRole role) {
    backend = shown_by;
    process_name = std::string(program_name);
    process_settings = read_settings();
    parent_at_start = getppid();
    const bool scripted = process_settings.scripted();
    if (!scripted) {
        if (!backend.terminal_available()) refuse_to_start(1, "needs a terminal to run in, or a key script named by ZENOLA_KEYS");
        const std::string why = backend.terminal_refusal();
        if (!why.empty()) refuse_to_start(1, why);
    }
    if (attach_machine()) {
        if (role == SessionRole::first_only) refuse_inside_a_session(*shared_machine);
        if (shared_machine->scripted) {
            backend.open_key_script(process_settings, false);
            backend.open_transcript(process_settings);
        }
    } else {
        // Every setting is checked before the session's folder is made, so that a refusal
        // leaves nothing behind.
        const std::int64_t clock_start = virtual_clock_start(process_settings.clock);
        if (scripted) backend.open_key_script(process_settings, true);
        check_outputs(process_settings);
        if (scripted) backend.open_transcript(process_settings);
        create_machine();
        Machine& m = *shared_machine;
        m.scripted = scripted ? 1 : 0;
        m.clock_start_seconds = clock_start;
        m.monotonic_origin_ns = monotonic_nanoseconds();
    }
    own_depth = shared_machine->nesting.depth;
    // A session whose standard error nobody may read once it ends (a browser session's
    // terminal, gone with its page) is given a channel of its own for those lines.
    if (const auto channel = channel_descriptor(process_settings.notices)) notices::set_output(*channel);
    install_signal_handlers();
    if (!shared_machine->scripted) {
        backend.enter_terminal(*shared_machine, session_owner);
        terminal_taken = true;
        if (session_owner) guardian::start(machine_path, end_session_in_guardian);
    }
}

const SessionBackend& session_backend() { return backend; }

Machine& machine() { return *shared_machine; }
const Settings& settings() { return process_settings; }
const std::string& program_name() { return process_name; }
bool owns_session() { return session_owner; }
std::string session_folder() { return machine_folder; }

std::optional<int> channel_descriptor(std::string_view setting) {
    int fd = -1;
    const char* end = setting.data() + setting.size();
    const auto [stop, error] = std::from_chars(setting.data(), end, fd);
    if (setting.empty() || error != std::errc() || stop != end || fd < 3) return std::nullopt;
    if (fcntl(fd, F_GETFD) < 0) return std::nullopt;
    return fd;
}

void at_exit(void (*action)()) { exit_actions.push_back(action); }

void at_hand_over(void (*action)()) { hand_over_actions.push_back(action); }

void hand_over() {
    for (auto action : hand_over_actions) action();
}

void at_fatal_signal(void (*action)()) {
    for (auto& slot : signal_actions) {
        if (slot == nullptr || slot == action) {
            slot = action;
            return;
        }
    }
}

void tell_after_session_from_signal(const char* line) {
    // With no session to hold it the line is told at once.
    const std::size_t length = std::strlen(line);
    if (shared_machine != nullptr) {
        notices::tell(*shared_machine, line, length);
    } else {
        notices::tell_now(line, length);
    }
}

void tell_after_session(std::string_view line) { tell_after_session_from_signal(std::string(line).c_str()); }

void set_pending_notice(std::string_view line) {
    if (shared_machine != nullptr) notices::set_pending(*shared_machine, own_depth, line.data(), line.size());
}

void settle_pending_notice(bool tell) {
    if (shared_machine != nullptr) notices::settle_pending(*shared_machine, own_depth, tell);
}

void tell_pending_notices_below() {
    if (shared_machine != nullptr) notices::tell_pending_from(*shared_machine, own_depth + 1);
}

void refuse_to_start(int status, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", process_name.c_str(), why.c_str());
    remove_machine_files();
    std::_Exit(status);
}

std::string shown_setting(std::string_view value) {
    constexpr std::size_t longest = 120;
    std::string shown;
    for (std::size_t i = 0; i < value.size() && i < longest; ++i) {
        const auto byte = static_cast<unsigned char>(value[i]);
        if (byte < 32 || byte == 127) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += static_cast<char>(byte);
        }
    }
    if (value.size() > longest) shown += "... (" + std::to_string(value.size()) + " bytes)";
    return shown;
}

void note_output_failure(const std::string& line) {
    if (output_failure_claimed.exchange(true)) return;
    output_failure = process_name + ": " + line;
    output_failure_noted = true;
}

void note_report_lost(const std::string& line) {
    tell_after_session(line);
    report_lost = true;
}

void end_if_output_failed() {
    if (output_failure_noted) exit_process(1);
}

void exit_process(int status) {
    static bool exiting = false;
    if (!exiting && shared_machine != nullptr) {
        exiting = true;
        for (auto action : exit_actions) action();
        if (shared_machine->scripted) backend.finish_scripted_run(*shared_machine, session_owner);
        // Output lost ends the whole session as a failure, whatever else ended it; the
        // user hears of it once, from the program that met it first.
        if (output_failure_noted) {
            status = 1;
            if (shared_machine->nesting.ending_status != 1) tell_after_session(output_failure);
            shared_machine->nesting.ending_status = 1;
        }
        if (report_lost) {
            status = 1;
            shared_machine->nesting.ending_status = 1;
        }
        if (!shared_machine->scripted && terminal_taken) {
            backend.leave_terminal(*shared_machine, session_owner);
            terminal_taken = false;
        }
        repeat_notices();
        remove_machine_files();
    }
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace zenola::pc
