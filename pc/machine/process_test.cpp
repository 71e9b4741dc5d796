/*
 * Starts real programs through start_process and checks them from outside, mostly by what the
 * kernel shows of the child under /proc. One helper supplies a child that stays alive to be looked
 * at, another a shell command whose exit status carries the answer. Several tests change state of
 * the whole process, such as signal actions, environment and low descriptor numbers, and clear or
 * restore it at their end for the tests that follow. Every child has to be reaped as well, because
 * the test of failed starts expects this process to have no child left at all.
 */
#include "pc/machine/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "pc/testing/scratch_folder.h"

namespace zenola::pc {
namespace {

namespace fs = std::filesystem;

const std::string shell = "/bin/sh";

// The child gets only the descriptors listed, so the three standard ones are named here. The sleep
// outlasts the checks, yet a child left behind by a failed assertion still ends by itself.
ProcessStart sleeping(int seconds = 30) {
    ProcessStart start;
    start.path = program_in_path("sleep");
    start.arguments = {"sleep", std::to_string(seconds)};
    start.descriptors = {{0, 0}, {1, 1}, {2, 2}};
    return start;
}

ProcessStart shell_running(const std::string& command) {
    ProcessStart start;
    start.path = shell;
    start.arguments = {"sh", "-c", command};
    start.descriptors = {{0, 0}, {1, 1}, {2, 2}};
    return start;
}

// SIGKILL can be neither caught nor ignored, so the wait without a limit returns. The wait also
// reaps the child, leaving no zombie for a later waitpid(-1) to find.
void end(pid_t pid) {
    kill(pid, SIGKILL);
    wait_for_process(pid);
}

// A line of /proc/PID/status, as "NAME:\tvalue".
std::string status_field(pid_t pid, const std::string& name) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // rfind from position 0 matches only at the start of the line. For "SigBlk" the search for
        // the value begins at index 7, just past the colon, skips the tab and returns the text
        // from index 8. The field must have a value: with nothing after the colon, substr would
        // throw.
        if (line.rfind(name + ":", 0) == 0) return line.substr(line.find_first_not_of(" \t", name.size() + 1));
    }
    // This text equals no signal mask, so a missing field fails the comparison and names itself in
    // the message.
    return "(no " + name + ")";
}

// The entries are named by descriptor number. The descriptor the iterator itself holds belongs to
// this process, so it does not show in another process's set.
std::set<int> open_descriptors(pid_t pid) {
    std::set<int> open;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        open.insert(std::stoi(entry.path().filename().string()));
    }
    return open;
}

// The child's descriptors once its program has started: while the dynamic loader and the
// C library's start-up run, the new program holds files of its own open for a moment. A
// descriptor that is still open after two seconds is the child's to keep.
std::set<int> descriptors_once_started(pid_t pid, const std::set<int>& expected) {
    std::set<int> open = open_descriptors(pid);
    // 200 tries of 10 ms make the two seconds. The last set seen is returned even when it never
    // matched, so the caller's comparison prints what differs.
    for (int tries = 0; open != expected && tries < 200; ++tries) {
        usleep(10'000);
        open = open_descriptors(pid);
    }
    return open;
}

// For a pipe the link reads "pipe:[inode]", so equal texts in two processes mean the same pipe; a
// memfd's link carries the name it was created with.
std::string what_descriptor_is(pid_t pid, int fd) {
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd)).string();
}

TEST(Process, TheChildHasNoSignalBlockedIgnoredOrCaught) {
    // This process blocks one signal, ignores two and catches one, as the programs do.
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    struct sigaction ignore {}, catching {}, old_usr2 {}, old_int {}, old_term {};
    // An exec resets caught signals to their default by itself, but ignored signals and the
    // blocked mask pass through it. Those two are what start_process has to clear.
    ignore.sa_handler = SIG_IGN;
    catching.sa_handler = [](int) {};
    sigaction(SIGUSR2, &ignore, &old_usr2);
    sigaction(SIGINT, &ignore, &old_int);
    sigaction(SIGTERM, &catching, &old_term);

    volatile sig_atomic_t running = 0;
    ProcessStart start = sleeping();
    start.running_pid = &running;
    const StartedProcess child = start_process(start);

    // Put back before the first ASSERT, which leaves the test at once when it fails and would skip
    // the restoring.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGUSR2, &old_usr2, nullptr);
    sigaction(SIGINT, &old_int, nullptr);
    sigaction(SIGTERM, &old_term, nullptr);
    ASSERT_TRUE(child.started()) << child.error;
    EXPECT_EQ(running, child.pid);
    // Each mask is 64 bits in hexadecimal, signal n at bit n-1. On x86, SIGINT (2) and SIGUSR2
    // (12) left ignored would read 0000000000000802.
    for (const char* field : {"SigBlk", "SigIgn", "SigCgt"}) {
        EXPECT_EQ(status_field(child.pid, field), "0000000000000000") << field;
    }
    end(child.pid);
}

TEST(Process, TheParentDeathSignalReachesTheChildWhenItsStarterDies) {
    // This process adopts what its children leave behind, so it can wait for the child
    // of a child that has ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    // The 0 is the counter-check: without a signal asked for, the child must outlive its starter,
    // so the other two rounds cannot pass merely because orphans die.
    for (const int death_signal : {SIGTERM, SIGHUP, 0}) {
        int pid_pipe[2];
        // Only the starter learns the pid of the process it starts, so it sends it back through
        // this pipe.
        ASSERT_EQ(pipe(pid_pipe), 0);
        const pid_t starter = fork();
        if (starter == 0) {
            ProcessStart start = sleeping();
            start.parent_death_signal = death_signal;
            const StartedProcess child = start_process(start);
            (void)!write(pid_pipe[1], &child.pid, sizeof child.pid);
            // _exit ends the forked copy without running the test program's exit handlers or
            // flushing its copied buffers. This death is also what should trigger the signal.
            _exit(child.started() ? 0 : 1);
        }
        // With this copy of the write end closed, a starter that dies before writing gives the
        // read an end of file instead of blocking it for good.
        close(pid_pipe[1]);
        pid_t grandchild = -1;
        ASSERT_EQ(read(pid_pipe[0], &grandchild, sizeof grandchild), static_cast<ssize_t>(sizeof grandchild));
        close(pid_pipe[0]);
        // The starter has to be gone first: only then is the grandchild a child of this process,
        // which waitpid requires.
        EXPECT_TRUE(wait_for_process(starter).succeeded());
        ASSERT_GT(grandchild, 0);
        const std::optional<ProcessEnd> ended = wait_for_process(grandchild, 3000);
        if (death_signal == 0) {
            EXPECT_FALSE(ended) << "without a parent-death signal the child lives on";
            end(grandchild);
        } else {
            ASSERT_TRUE(ended) << "signal " << death_signal;
            EXPECT_TRUE(ended->by_signal);
            EXPECT_EQ(ended->code, death_signal);
        }
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST(Process, OnlyTheDescriptorsGivenAreOpenInTheChild) {
    // Descriptors this process would leave open across exec: none of them reaches the child.
    const int null = open("/dev/null", O_RDWR);
    int a_pipe[2];
    ASSERT_EQ(pipe(a_pipe), 0);
    // Flags of 0 leave out close-on-exec, so a plain exec would pass these on. The different names
    // tell the two files apart in what_descriptor_is.
    const int first = memfd_create("first", 0);
    const int second = memfd_create("second", 0);
    ASSERT_TRUE(null >= 0 && first >= 0 && second >= 0);
    // Placed where the other is to go, so placing one would overwrite the other.
    ASSERT_EQ(dup2(first, 40), 40);
    ASSERT_EQ(dup2(second, 41), 41);

    ProcessStart start = sleeping();
    // Each pair is {child's number, ours}, so 40 and 41 change places: the child's 41 is "first"
    // and its 40 is "second". Copying 40 onto 41 and then 41 onto 40 would leave "first" in both.
    // The read end of the pipe and the original memfd numbers are not listed and must be missing.
    start.descriptors = {{0, null}, {1, a_pipe[1]}, {2, a_pipe[1]}, {41, 40}, {40, 41}};
    const StartedProcess child = start_process(start);
    ASSERT_TRUE(child.started()) << child.error;
    const std::set<int> expected{0, 1, 2, 40, 41};
    EXPECT_EQ(descriptors_once_started(child.pid, expected), expected);
    EXPECT_EQ(what_descriptor_is(child.pid, 0), "/dev/null");
    EXPECT_EQ(what_descriptor_is(child.pid, 1), what_descriptor_is(getpid(), a_pipe[1]));
    EXPECT_EQ(what_descriptor_is(child.pid, 41), what_descriptor_is(getpid(), first));
    EXPECT_EQ(what_descriptor_is(child.pid, 40), what_descriptor_is(getpid(), second));
    end(child.pid);
    for (int fd : {null, a_pipe[0], a_pipe[1], first, second, 40, 41}) close(fd);
}

TEST(Process, AChildProgramKeepsWhatIsOpenAcrossExec) {
    // As a shell's process substitution hands the session /dev/fd/63: a child program whose
    // settings name such a descriptor must find it; what this process keeps to itself
    // (close-on-exec) it still does not get.
    // High numbers, so that no file the child program opens for itself takes them.
    const int null = open("/dev/null", O_RDONLY);
    ASSERT_GE(null, 0);
    // dup2 gives a copy without close-on-exec and dup3 sets it here, so 60 and 61 differ in that
    // flag alone.
    const int inherited = dup2(null, 60);
    const int own = dup3(null, 61, O_CLOEXEC);
    ASSERT_TRUE(inherited == 60 && own == 61);

    ProcessStart start = sleeping();
    start.keep_inherited_descriptors = true;
    const StartedProcess child = start_process(start);
    ASSERT_TRUE(child.started()) << child.error;
    const std::set<int> open = open_descriptors(child.pid);
    EXPECT_TRUE(open.count(inherited)) << "descriptor " << inherited << " left open across exec";
    EXPECT_FALSE(open.count(own)) << "close-on-exec descriptor " << own;
    end(child.pid);
    for (int fd : {null, inherited, own}) close(fd);
}

TEST(Process, HowTheChildEndedIsReadBack) {
    // `$$` is the shell's own pid, so the kill cases end the very process being waited for. 255 is
    // the largest exit status that the eight bits kept by the system can hold.
    const struct {
        const char* command;
        bool by_signal;
        int code;
        const char* text;
    } cases[] = {
        {"exit 0", false, 0, "ended with status 0"},
        {"exit 3", false, 3, "ended with status 3"},
        {"exit 255", false, 255, "ended with status 255"},
        {"kill -TERM $$", true, SIGTERM, "ended by signal 15"},
        {"kill -KILL $$", true, SIGKILL, "ended by signal 9"},
    };
    for (const auto& c : cases) {
        const StartedProcess child = start_process(shell_running(c.command));
        ASSERT_TRUE(child.started()) << c.command;
        const ProcessEnd ended = wait_for_process(child.pid);
        EXPECT_EQ(ended.by_signal, c.by_signal) << c.command;
        EXPECT_EQ(ended.code, c.code) << c.command;
        EXPECT_EQ(ended.text(), c.text) << c.command;
        EXPECT_EQ(ended.succeeded(), !c.by_signal && c.code == 0) << c.command;
    }
}

// A child reaped elsewhere, or by the kernel where SIGCHLD was ignored, never reads as one
// that succeeded; starting a process makes the kernel keep its children to be waited for.
TEST(Process, AnEndThatCannotBeReadIsNoSuccess) {
    const StartedProcess reaped = start_process(shell_running("exit 0"));
    ASSERT_TRUE(reaped.started());
    // This waitpid takes the only report of the child's end, so the waits below find no such
    // child.
    ASSERT_EQ(waitpid(reaped.pid, nullptr, 0), reaped.pid);
    EXPECT_TRUE(wait_for_process(reaped.pid).unknown);
    EXPECT_FALSE(wait_for_process(reaped.pid).succeeded());
    // An empty result would mean "still running". A child that is gone must give a result, one
    // marked unknown, even under a time limit.
    const std::optional<ProcessEnd> timed = wait_for_process(reaped.pid, 50);
    ASSERT_TRUE(timed);
    EXPECT_FALSE(timed->succeeded());
    EXPECT_EQ(timed->text(), "ended with its status unknown");

    // Two ways to have the kernel discard a child's status: SIGCHLD ignored, or the default action
    // with SA_NOCLDWAIT. start_process must undo both, or the 3 below would be lost.
    for (const int flags : {0, SA_NOCLDWAIT}) {
        struct sigaction ignore {};
        ignore.sa_handler = flags == 0 ? SIG_IGN : SIG_DFL;
        ignore.sa_flags = flags;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGCHLD, &ignore, nullptr);
        const StartedProcess child = start_process(shell_running("exit 3"));
        ASSERT_TRUE(child.started());
        const ProcessEnd ended = wait_for_process(child.pid);
        EXPECT_FALSE(ended.unknown) << "flags " << flags;
        EXPECT_EQ(ended.code, 3) << "flags " << flags;
    }
    std::signal(SIGCHLD, SIG_DFL);
}

TEST(Process, AWaitWithALimitLeavesARunningChildRunning) {
    const StartedProcess child = start_process(sleeping());
    ASSERT_TRUE(child.started());
    EXPECT_FALSE(wait_for_process(child.pid, 50));
    // Reading back exactly this SIGTERM shows that the child survived the wait that ran out and
    // was not reaped by it.
    kill(child.pid, SIGTERM);
    const std::optional<ProcessEnd> ended = wait_for_process(child.pid, 3000);
    ASSERT_TRUE(ended);
    EXPECT_TRUE(ended->by_signal);
    EXPECT_EQ(ended->code, SIGTERM);
}

TEST(Process, TheEnvironmentFolderAndGroupAreTheOnesAsked) {
    const struct {
        // No value passes on this process's environment, while an empty list gives the child no
        // variables at all.
        std::optional<std::vector<std::string>> environment;
        std::string folder;
        int status;
    } cases[] = {
        {std::vector<std::string>{"PROBE=given"}, "/", 0},
        {std::vector<std::string>{}, "/", 1},
        {std::nullopt, "", 2},  // this process's own environment and folder
    };
    setenv("PROBE", "own", 1);
    const std::string own_folder = fs::current_path().string();
    // The exit status tells which case the child saw: 0 for PROBE=given in /, 1 for / with any
    // other PROBE, 2 for PROBE=own in this process's folder, 9 for anything else.
    const std::string probe = "[ \"$PROBE\" = given ] && [ \"$(pwd)\" = / ] && exit 0;"
                              " [ \"$(pwd)\" = / ] && exit 1; [ \"$PROBE\" = own ] && [ \"$(pwd)\" = '" +
                              own_folder + "' ] && exit 2; exit 9";
    for (const auto& c : cases) {
        ProcessStart start = shell_running(probe);
        start.environment = c.environment;
        start.folder = c.folder;
        const StartedProcess child = start_process(start);
        ASSERT_TRUE(child.started());
        EXPECT_EQ(wait_for_process(child.pid).code, c.status);
    }
    unsetenv("PROBE");

    for (const bool own_group : {true, false}) {
        ProcessStart start = sleeping();
        start.own_process_group = own_group;
        const StartedProcess child = start_process(start);
        ASSERT_TRUE(child.started());
        EXPECT_EQ(getpgid(child.pid) == child.pid, own_group);
        end(child.pid);
    }
}

TEST(Process, AChildLeadsASessionOnTheTerminalItIsGiven) {
    // O_NOCTTY keeps the terminal from becoming this process's own controlling terminal. The
    // master stays open until the child has been ended, since closing it hangs up the terminal and
    // sends SIGHUP to the session leader.
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    ProcessStart start = sleeping();
    start.descriptors = {{0, slave}, {1, slave}, {2, slave}};
    start.own_terminal_session = true;
    const StartedProcess child = start_process(start);
    close(slave);
    ASSERT_TRUE(child.started()) << child.error;
    // /proc/PID/stat after the name: state, parent, group, session, terminal.
    std::ifstream stat_file("/proc/" + std::to_string(child.pid) + "/stat");
    std::string stat_line;
    std::getline(stat_file, stat_line);
    char state = 0;
    long parent = 0, group = 0, session = 0, terminal = 0;
    // The name may itself hold spaces and parentheses, so scanning starts after the last ')'. From
    // "1234 (sleep) S 1200 1234 1234 34816" it takes state S, parent 1200, group and session 1234,
    // and terminal 34816, which is device 136:0 (136 * 256 + 0).
    ASSERT_EQ(std::sscanf(stat_line.c_str() + stat_line.rfind(')') + 1, " %c %ld %ld %ld %ld", &state, &parent, &group,
                          &session, &terminal), 5);
    EXPECT_EQ(session, child.pid);
    EXPECT_EQ(group, child.pid);
    EXPECT_NE(terminal, 0) << "the pseudo-terminal is its controlling terminal";
    struct stat slave_info {};
    ASSERT_EQ(stat(ptsname(master), &slave_info), 0);
    EXPECT_EQ(static_cast<dev_t>(terminal), slave_info.st_rdev);
    end(child.pid);
    close(master);
}

TEST(Process, AStartThatFailsGivesItsErrnoAndLeavesNoChild) {
    const ScratchFolder scratch("zenola-process");
    const fs::path folder = scratch.path();
    const fs::path not_runnable = folder / "not-runnable";
    std::ofstream(not_runnable) << "#!/bin/sh\n";
    fs::permissions(not_runnable, fs::perms::owner_read | fs::perms::owner_write);
    // The first three cases fail in the exec: no file, a file without any execute permission, a
    // folder. In the last the program is good and entering the start folder fails, which must be
    // reported the same way.
    const struct {
        std::string path;
        std::string start_folder;
        int error;
    } cases[] = {
        {"/no/such/program", "", ENOENT},
        {not_runnable.string(), "", EACCES},
        {folder.string(), "", EACCES},
        {shell, "/no/such/folder", ENOENT},
    };
    for (const auto& c : cases) {
        ProcessStart start = shell_running("exit 0");
        start.path = c.path;
        start.folder = c.start_folder;
        volatile sig_atomic_t running = 0;
        start.running_pid = &running;
        const StartedProcess child = start_process(start);
        EXPECT_FALSE(child.started()) << c.path;
        EXPECT_EQ(child.error, c.error) << c.path;
        EXPECT_EQ(running, 0) << c.path;
        errno = 0;
        // -1 with ECHILD means no child of any kind: a running child would give 0, an unreaped one
        // its pid. errno is cleared first so that an older value cannot pass for the answer.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << c.path << ": the failed child was waited for";
        EXPECT_EQ(errno, ECHILD);
    }
}

TEST(Process, ProgramsAreFoundAsExecvpFindsThem) {
    const std::string found = program_in_path("sh");
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(fs::path(found).filename(), "sh");
    EXPECT_EQ(access(found.c_str(), X_OK), 0);
    // A name with a slash comes back unchanged and unchecked, so "./local" need not exist.
    EXPECT_EQ(program_in_path("/bin/sh"), "/bin/sh");
    EXPECT_EQ(program_in_path("./local"), "./local");
    EXPECT_EQ(program_in_path("no-such-program-anywhere"), "");
}

}  // namespace
}  // namespace zenola::pc
