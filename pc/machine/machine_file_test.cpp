/*
 * Checks what a stored Machine must satisfy before programs use it, and how its file is attached.
 * The first tests take a machine that machine_fault accepts, spoil one thing at a time in memory,
 * and compare the reason given. A second test feeds damaged indexes straight to the key queue,
 * without that check in front of it. The fixture's tests then write a Machine's raw bytes to a
 * scratch folder and attach them by path, varying the owner, the mode, the kind of file and the
 * folder's mode. Each attached machine is released again before its test goes on.
 */
#include "pc/machine/machine_file.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "pc/testing/scratch_folder.h"

#include "pc/machine/key_queue.h"

namespace zenola::pc {
namespace {

// A machine as its first program makes it (Machine holds an atomic, so it is filled in
// place rather than returned).
void make_sound(Machine& m) {
    // Only these four fields are set here. The rest must come from a fresh Machine{}: a cursor row
    // of 0 and a nesting depth of 0 are both refused, so the type's own initial values have to
    // supply sound ones.
    m.magic = machine_magic;
    m.version = machine_version;
    m.size = sizeof(Machine);
    m.clock_start_seconds = 600'000'000;
}

// One static machine is shared by the callers, hence const. A test that wants to spoil a field
// makes its own.
const Machine& sound_machine() {
    static Machine m{};
    make_sound(m);
    return m;
}

TEST(MachineFault, ASoundMachineHasNone) { EXPECT_EQ(machine_fault(sound_machine()), std::nullopt); }

// Each field a program indexes memory or decides by, at the first value beyond its bounds
// (the last sound value beside it where there is one).
TEST(MachineFault, EveryFieldOutsideItsBoundsIsNamed) {
    // `what` labels a failure, `spoil` damages a sound machine, and `reason` is a part of the
    // fault's text, not the whole: "break flag" also matches a message that says "break flag or
    // run kind".
    struct Case {
        const char* what;
        std::function<void(Machine&)> spoil;
        const char* reason;
    } cases[] = {
        {"magic", [](Machine& m) { m.magic = 0; }, "not a machine file of this version"},
        {"version", [](Machine& m) { m.version = machine_version + 1; }, "not a machine file of this version"},
        {"size", [](Machine& m) { m.size = 4; }, "not a machine file of this version"},
        {"cursor row 0", [](Machine& m) { m.cursor.row = 0; }, "cursor stands outside the screen"},
        {"cursor row 26", [](Machine& m) { m.cursor.row = 26; }, "cursor stands outside the screen"},
        {"cursor column 81", [](Machine& m) { m.cursor.column = 81; }, "cursor stands outside the screen"},
        {"pending wrap 2", [](Machine& m) { m.cursor.pending_wrap = 2; }, "cursor stands outside the screen"},
        {"key head 64", [](Machine& m) { m.keys.head = key_queue_capacity; }, "keyboard buffer"},
        {"key head 1000000", [](Machine& m) { m.keys.head = 1'000'000; }, "keyboard buffer"},
        {"key count 65", [](Machine& m) { m.keys.count = key_queue_capacity + 1; }, "keyboard buffer"},
        {"break flag 2", [](Machine& m) { m.break_flag = 2; }, "break flag"},
        {"scripted 7", [](Machine& m) { m.scripted = 7; }, "break flag or run kind"},
        {"clock before year 1", [](Machine& m) { m.clock_start_seconds = INT64_MIN; }, "clock"},
        {"clock after 9999", [](Machine& m) { m.clock_start_seconds = INT64_MAX; }, "clock"},
        {"fine ticks beyond 2^53", [](Machine& m) { m.fine_ticks = ~0ull; }, "clock"},
        {"monotonic origin before 0", [](Machine& m) { m.monotonic_origin_ns = -1; }, "clock"},
        {"key bytes from beyond the clock", [](Machine& m) { m.terminal.pending_since_ns = ~0ull; }, "clock"},
        {"script offset beyond 1 MiB", [](Machine& m) { m.script.offset = (1u << 20) + 1; }, "key script"},
        {"nesting depth 0", [](Machine& m) { m.nesting.depth = 0; }, "programs running"},
        {"nesting depth 9", [](Machine& m) { m.nesting.depth = nesting_limit + 1; }, "programs running"},
        {"ending status 2", [](Machine& m) { m.nesting.ending_status = 2; }, "programs running"},
        {"terminal cursor row 26", [](Machine& m) { m.terminal.hardware_cursor_row = 26; }, "terminal"},
        {"terminal cursor column 82", [](Machine& m) { m.terminal.hardware_cursor_column = 82; }, "terminal"},
        {"terminal cursor on a row at column 0", [](Machine& m) {
             // Both fields are needed here: the fault lies in the pair, a real row together with
             // column 0, and not in either value alone.
             m.terminal.hardware_cursor_row = 3;
             m.terminal.hardware_cursor_column = 0;
         }, "terminal"},
        {"terminal flag 9", [](Machine& m) { m.terminal.shown_valid = 9; }, "terminal"},
    };
    for (const auto& c : cases) {
        // A new machine for each case, so that damage from the case before cannot be what gets
        // reported.
        Machine m{};
        make_sound(m);
        c.spoil(m);
        const auto fault = machine_fault(m);
        ASSERT_TRUE(fault.has_value()) << c.what;
        EXPECT_NE(fault->find(c.reason), std::string::npos) << c.what << ": " << *fault;
    }
    Machine edges{};
    make_sound(edges);
    edges.cursor = {25, 80, 1};
    // The head is an index, so it stops at capacity - 1 (63), while the count may equal the
    // capacity (64) when the ring is full.
    edges.keys.head = key_queue_capacity - 1;
    edges.keys.count = key_queue_capacity;
    edges.nesting.depth = nesting_limit;
    // The terminal's column may go one past the screen's last, to 81; the case above shows 82
    // refused.
    edges.terminal.hardware_cursor_column = screen_columns + 1;
    EXPECT_EQ(machine_fault(edges), std::nullopt) << "the last value within each bound";
}

// A keyboard buffer whose head and count come from a damaged file still never reads or
// writes outside the ring.
TEST(KeyQueueOfAnyFile, IndexesStayInTheRing) {
    Machine m{};
    make_sound(m);
    // With the head far outside the ring, one push and one pop must both work and leave a head
    // below the capacity.
    m.keys.head = 1'000'000;
    m.keys.count = 3;
    EXPECT_TRUE(push_key(m, {'a', 0}));
    EXPECT_TRUE(pop_key(m).has_value());
    EXPECT_LT(m.keys.head, static_cast<std::uint32_t>(key_queue_capacity));
    // An impossible count is taken as a full ring: no room, the push refused, and the pop leaves
    // 64 - 1 = 63 keys.
    m.keys.count = 1'000'000;
    EXPECT_EQ(key_queue_room(m), 0);
    EXPECT_FALSE(push_key(m, {'b', 0}));
    EXPECT_TRUE(pop_key(m).has_value());
    EXPECT_EQ(m.keys.count, static_cast<std::uint32_t>(key_queue_capacity - 1));
}

class MachineFileTest : public ::testing::Test {
  protected:

    // Writing again replaces the contents but keeps an existing file's mode, and a new file's mode
    // depends on the umask, so chmod sets it exactly in both cases.
    void write(const Machine& m, mode_t mode = 0600) {
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(&m, sizeof m, 1, f);
        std::fclose(f);
        chmod(path_.c_str(), mode);
    }

    // Gives the reason for refusing path_, or an empty string if it was attached; the machine is
    // then released, so a failed expectation leaves nothing attached.
    std::string refusal() {
        auto attached = attach_machine_file(path_);
        if (auto* machine = std::get_if<Machine*>(&attached)) {
            release_machine_file(*machine);
            return "";
        }
        return std::get<MachineFileRefusal>(attached).reason;
    }

    // Members are initialised in the order declared: the folder must exist before folder_ takes
    // its path, and path_ is built from folder_.
    ScratchFolder scratch_{"zenola-machine-test"};
    const std::string folder_ = scratch_.path();
    const std::string path_ = folder_ + "/machine";
};

TEST_F(MachineFileTest, TheUsersOwnPrivateSoundFileIsAttachedAndShared) {
    write(sound_machine());
    auto attached = attach_machine_file(path_);
    ASSERT_TRUE(std::holds_alternative<Machine*>(attached));
    Machine* m = std::get<Machine*>(attached);
    m->cursor.row = 7;  // written through to the file, for every program of the session
    // Released before attaching again, so the 7 read below has to come through the file.
    release_machine_file(m);
    auto again = attach_machine_file(path_);
    ASSERT_TRUE(std::holds_alternative<Machine*>(again));
    EXPECT_EQ(std::get<Machine*>(again)->cursor.row, 7);
    release_machine_file(std::get<Machine*>(again));
}

TEST_F(MachineFileTest, AMissingFileIsAnEndedSessionNotAFault) {
    auto attached = attach_machine_file(path_);
    ASSERT_TRUE(std::holds_alternative<MachineFileRefusal>(attached));
    EXPECT_TRUE(std::get<MachineFileRefusal>(attached).missing);
}

TEST_F(MachineFileTest, AnotherUsersFileIsRefused) {
    write(sound_machine(), 0600);
    // Root can really change the owner, and then the check meets a true foreign owner.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path_.c_str(), 65534, 65534), 0);
    } else {
        // An ordinary user cannot give a file away: fstat reports it as another user's
        // (pc/testing/another_owner.cpp, linked into these tests).
        ASSERT_EQ(setenv("FAKED_ANOTHER_OWNER", path_.c_str(), 1), 0);
    }
    EXPECT_EQ(refusal(), "it belongs to another user");
    // The variable belongs to the whole process and would reach later tests. The check above is an
    // EXPECT, so this line runs even when it fails.
    unsetenv("FAKED_ANOTHER_OWNER");
}

// Each step puts right what the one before spoiled, so that a single cause is left for each
// refusal.
TEST_F(MachineFileTest, UnsafeFilesAreRefused) {
    write(sound_machine(), 0644);
    EXPECT_EQ(refusal(), "its mode is not 0600");
    unlink(path_.c_str());
    write(sound_machine());
    // The link's target is the sound 0600 file, so the link itself is the only ground for refusal.
    rename(path_.c_str(), (path_ + ".real").c_str());
    ASSERT_EQ(symlink((path_ + ".real").c_str(), path_.c_str()), 0);
    EXPECT_EQ(refusal(), "it is a symbolic link");
    unlink(path_.c_str());
    rename((path_ + ".real").c_str(), path_.c_str());
    chmod(folder_.c_str(), 0770);
    EXPECT_EQ(refusal(), "its folder is not the user's own, or others can write to it");
    // Restored so that the folder passes and the contents are reached.
    chmod(folder_.c_str(), 0700);
    Machine unsound{};
    make_sound(unsound);
    unsound.keys.head = 1'000'000;
    write(unsound);
    EXPECT_EQ(refusal(), "its keyboard buffer's head or count lies outside the buffer");
}

}  // namespace
}  // namespace zenola::pc
