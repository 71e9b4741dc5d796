/*
 * Keeps two jobs with the same time and checks that both survive whole, under different names, in
 * the folder that XDG_DATA_HOME leads to.
 */
#include "web/unprinted_jobs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zenola::web {
namespace {

TEST(UnprintedJobs, KeptWholeUnderItsTimeAndNeverOverwritten) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("unprinted-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    // Points the kept files into the test's own folder, away from the user's real one.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const std::time_t when = 1767225600;  // any fixed second
    std::vector<std::string> kept;
    for (const char* bytes : {"first\r\n", "second\r\n"}) {
        // Both rounds use this one name, which is free again because keeping the first job removed
        // it.
        const auto job = home / "job.prn";
        std::ofstream(job, std::ios::binary) << bytes;
        const auto path = keep_unprinted_job(job.string(), when);
        ASSERT_TRUE(path);
        EXPECT_FALSE(std::filesystem::exists(job));
        kept.push_back(*path);
        std::ifstream in(*path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        EXPECT_EQ(content.str(), bytes);
        struct stat info {};
        ASSERT_EQ(stat(path->c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    // The time is the same for both, so the second name differs by its -1 suffix.
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(std::filesystem::path(kept[0]).parent_path(), home / "zenola" / "unprinted");
    std::filesystem::remove_all(home);
}

}  // namespace
}  // namespace zenola::web
