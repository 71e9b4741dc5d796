/*
 * Checks the parsing of told lines against real files in a temporary folder, since a path counts
 * only if the file behind it passes. One table of lines covers the path that is found or refused,
 * and two further checks cover the reason cut from a line.
 */
#include "web/told_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace zenola::web {
namespace {

namespace fs = std::filesystem;

TEST(ToldLine, OnlyAKeptJobOfThisUserIsTakenForAReport) {
    const fs::path folder = fs::temp_directory_path() / ("zenola-told-line-" + std::to_string(getpid()));
    // The process id keeps runs at the same time apart. The inner folder's name holds the
    // separator words, so the right answer there is the longer, first tail; the later one,
    // "x/2027-01-04_09-14-58.prn", is relative.
    fs::create_directories(folder / "odd; kept in x");
    const std::string job = (folder / "2027-01-04_09-14-58.prn").string();
    const std::string odd_job = (folder / "odd; kept in x/2027-01-04_09-14-58.prn").string();
    const std::string other = (folder / "notes.txt").string();
    const std::string anothers = (folder / "2027-01-04_09-15-00.prn").string();
    for (const std::string& file : {job, odd_job, other, anothers}) std::ofstream(file) << "REPORT\r\n";
    // The link's target passes by itself, so this case fails only because links are not followed.
    fs::create_symlink(job, folder / "link.prn");
    // Another user's file, as only root could make one (pc/testing/another_owner.cpp).
    setenv("FAKED_ANOTHER_OWNER", anothers.c_str(), 1);
    struct Case {
        const char* why;
        std::string line;
        std::string file;
    };
    const std::string told = "ORBENTA.EXE: report not printed (the program was ended while it printed); kept in ";
    // In the "queue" case the first tail starts with "queue)" and is refused for lacking a leading
    // slash, so the search goes on to the real path. The last two lines end in a real job but lack
    // one of the two phrases the parser looks for.
    const Case cases[] = {
        {"a report kept while it printed", told + job, job},
        {"a reason that holds the words", "ORBENTA.EXE: report not printed (lp said; kept in queue); kept in " + job, job},
        {"a folder whose name holds them", told + odd_job, odd_job},
        {"no such file", told + (folder / "gone.prn").string(), ""},
        {"a file that is no kept job", told + other, ""},
        {"another user's kept job", told + anothers, ""},
        {"a link to a kept job", told + (folder / "link.prn").string(), ""},
        {"a folder", told + folder.string(), ""},
        {"a system file", told + "/etc/passwd", ""},
        {"a relative path", told + "2027-01-04_09-14-58.prn", ""},
        {"nothing after the words", told, ""},
        {"a line of another kind", "ZENOLA.EXE: Error 27 in line 510; kept in " + job, ""},
        {"a report lost", "ORBENTA.EXE: report not printed (x) and lost: cannot write " + job, ""},
    };
    // EXPECT_EQ goes on after a mismatch, so the cleanup at the end still runs.
    for (const auto& c : cases) EXPECT_EQ(kept_report_named(c.line), c.file) << c.why;
    EXPECT_EQ(unprinted_why(told + job, job), "not printed (the program was ended while it printed)");
    EXPECT_EQ(unprinted_why("ORBENTA.EXE: report not printed (lp said; kept in queue); kept in " + job, job),
              "not printed (lp said; kept in queue)");
    unsetenv("FAKED_ANOTHER_OWNER");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace zenola::web
