/*
 * Checks the name parser against a table of good and bad names, then runs the sweep once over a
 * scratch folder where one entry should go and the others should stay. The process id of a reaped
 * child stands for a session that has ended, and the test's own for a live one.
 */
#include "pc/machine/session_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "pc/testing/scratch_folder.h"

namespace zenola::pc {
namespace {

namespace fs = std::filesystem;

TEST(SessionFolder, ItsNameTellsTheSessionsFirstProgram) {
    const struct {
        const char* name;
        pid_t owner;
    } cases[] = {
        {"zenola-4242-aB3xYz", 4242}, {"zenola-1-000000", 1},
        {"zenola-aB3xYz", 0},          // an older session's folder: no program named
        {"zenola--aB3xYz", 0}, {"zenola-42x-aB3xYz", 0}, {"zenola-42-short", 0}, {"zenola-42-toolong1", 0},
        {"zenola-1234567890-aB3xYz", 0}, {"other-42-aB3xYz", 0}, {"zenola-42", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(session_folder_owner(c.name), c.owner) << c.name;
    const std::string made = session_folder_template("/run/user/1000", 4242);
    EXPECT_EQ(made, "/run/user/1000/zenola-4242-XXXXXX");
    // The six X's of the unfilled template pass for the six characters mkdtemp would put there, so
    // the name reads back as 4242.
    EXPECT_EQ(session_folder_owner(fs::path(made).filename().string()), 4242);
}

// A process id that no process has: one of a child that has ended and been reaped.
pid_t gone_process() {
    const pid_t child = fork();
    // _exit skips the exit handlers and stdio buffers inherited from the test program.
    if (child == 0) _exit(0);
    // Until it is reaped the ended child is a zombie, for which kill still succeeds, and
    // process_gone would say false.
    waitpid(child, nullptr, 0);
    return child;
}

// The suffix must be exactly six characters, as in stale1, or session_folder_owner gives 0 and the
// sweep passes the folder by.
fs::path session(const fs::path& base, pid_t owner, const char* suffix) {
    const fs::path folder = base / ("zenola-" + std::to_string(owner) + "-" + suffix);
    fs::create_directory(folder);
    std::ofstream(folder / "machine") << "machine";
    return folder;
}

TEST(SessionFolder, OnlyFoldersOfProgramsThatAreGoneAreRemoved) {
    const ScratchFolder scratch("zenola-session-folder-test");
    const fs::path base = scratch.path();
    const pid_t gone = gone_process();
    ASSERT_TRUE(process_gone(gone));
    ASSERT_FALSE(process_gone(getpid()));

    const fs::path stale = session(base, gone, "stale1");
    const fs::path live = session(base, getpid(), "live01");
    const fs::path with_more = session(base, gone, "more01");
    std::ofstream(with_more / "notes") << "not the suite's";
    const fs::path elsewhere = base / "elsewhere";
    fs::create_directory(elsewhere);
    std::ofstream(elsewhere / "machine") << "someone else's";
    // Its name and process id both qualify, so it is the entry's type, a link and not a directory,
    // that stops the sweep.
    const fs::path link = base / ("zenola-" + std::to_string(gone) + "-link01");
    fs::create_directory_symlink(elsewhere, link);
    const fs::path old_style = base / "zenola-aB3xYz";
    fs::create_directory(old_style);

    remove_stale_session_folders(base.string());
    EXPECT_FALSE(fs::exists(stale)) << "its program is gone";
    EXPECT_TRUE(fs::exists(live / "machine")) << "a running session keeps its folder";
    EXPECT_TRUE(fs::exists(with_more / "notes")) << "nothing but the machine file is removed";
    EXPECT_TRUE(fs::exists(elsewhere / "machine")) << "a link is not followed";
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(old_style)) << "a folder that names no program is left alone";
}

}  // namespace
}  // namespace zenola::pc
