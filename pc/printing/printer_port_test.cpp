/*
 * Runs printer ports against real files, a FIFO and real child programs, and checks both what the
 * destination got and which copy of the job stayed on disk. Two table tests cover plain functions:
 * parsing a printer setting, and turning errno values into a status. The other tests share a
 * fixture that points XDG_DATA_HOME into a scratch folder, so that the jobs a port keeps can be
 * listed and read back. Bytes enter through send, move on by flush or once enough are held, and
 * the job ends at close or when the port leaves its scope, when a printed job's copy goes and a
 * failed one's stays.
 */
#include "pc/printing/printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "pc/printing/unprinted_jobs.h"

namespace zenola::pc {
namespace {

namespace fs = std::filesystem;
using D = PrinterDestination;

// A leading bar selects a spooler and the rest is cut at blanks, with a double blank giving no
// empty word. No shell reads the words, so ">" and "x;" stay ordinary arguments.
TEST(PrinterDestination, SettingNamesAPathOrASpoolerArgumentVector) {
    struct Case {
        const char* why;
        std::string setting;
        // Kept apart from the text so that an unset variable and one set to nothing can both be
        // tried; both mean the default queue.
        bool set;
        D destination;
    };
    const Case cases[] = {
        {"a path is a file appended to", "/home/installer/report.prn", true, {D::file, "/home/installer/report.prn", {}}},
        {"a device path", "/dev/usb/lp0", true, {D::file, "/dev/usb/lp0", {}}},
        {"a spooler split on blanks", "|lp -d office  -o raw", true, {D::spooler, "", {"lp", "-d", "office", "-o", "raw"}}},
        {"shell syntax is only words to the program", "|cat > x; rm -rf y", true,
         {D::spooler, "", {"cat", ">", "x;", "rm", "-rf", "y"}}},
        {"a bar alone names no program", "|", true, {D::spooler, "", {}}},
        {"no setting: the default print queue", "", false, {D::queue, "", {}}},
        {"an empty setting is no setting", "", true, {D::queue, "", {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(printer_destination(c.setting, c.set), c.destination) << c.why;
}

// EIO, EPIPE and EFBIG have no branch of their own in printer_status_of: they check that an error
// it does not list falls through to io_error.
TEST(PrinterStatus, EachFailureIsTheStatusItStandsFor) {
    struct Case {
        const char* why;
        int error;
        PrinterStatus status;
    };
    const Case cases[] = {
        {"no failure", 0, PrinterStatus::ready},
        {"nothing taken for the busy limit", ETIMEDOUT, PrinterStatus::time_out},
        {"a full disk", ENOSPC, PrinterStatus::out_of_paper},
        {"the user's disk quota used up", EDQUOT, PrinterStatus::out_of_paper},
        {"a device that fails", EIO, PrinterStatus::io_error},
        {"a reader that went away", EPIPE, PrinterStatus::io_error},
        {"a file grown past its limit", EFBIG, PrinterStatus::io_error},
    };
    for (const auto& c : cases) EXPECT_EQ(printer_status_of(c.error), c.status) << c.why;
}

// Every test keeps its jobs in a folder of its own, so the kept files can be read back.
class PrinterPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders;
        // tests in one process reuse the name, which works because TearDown removes the folder.
        folder_ = fs::temp_directory_path() / ("printer-port-" + std::to_string(getpid()));
        fs::create_directories(folder_);
        const char* data = std::getenv("XDG_DATA_HOME");
        saved_data_ = data == nullptr ? "" : data;
        // Tells an unset variable from an empty one, as saved_data_ is "" for both and TearDown
        // must unset the first but restore the second.
        had_data_ = data != nullptr;
        setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    }
    void TearDown() override {
        if (had_data_) {
            setenv("XDG_DATA_HOME", saved_data_.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        // Emptying a folder needs write permission on the folder itself. The read-only "locked"
        // folder made by one test has nothing in it, so its own mode does not hinder the removal.
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // A file that does not exist reads as an empty string, which lets a test poll for output
    // before the spooler has created its file.
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Gives an empty list while the folder has not been made, as when no job was ever kept. The
    // order of entries is unspecified, so callers assert the count before they use the first one.
    std::vector<fs::path> kept() const {
        std::vector<fs::path> files;
        const fs::path unprinted = folder_ / "data/zenola/unprinted";
        if (fs::exists(unprinted)) {
            for (const auto& entry : fs::directory_iterator(unprinted)) files.push_back(entry.path());
        }
        return files;
    }
    fs::path folder_;
    std::string saved_data_;
    bool had_data_ = false;
};

TEST_F(PrinterPortTest, AFileIsAppendedToInPiecesUnchanged) {
    const std::string file = path("LPT1.PRN");
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the port opens it; finding it there later shows that the port appends and does not truncate.
    std::ofstream(file) << "earlier report\r\n";
    PrinterPort port({D::file, file, {}});
    // The length is given because the text holds a zero byte, at which a plain C string would stop
    // after two of the six bytes.
    const std::string line("C\x1b\0\xff\r\n", 6);
    EXPECT_EQ(port.send(line).status, PrinterStatus::ready);
    EXPECT_EQ(contents(file), "earlier report\r\n") << "a short piece is held";
    const PrinterOutcome flushed = port.flush();
    EXPECT_EQ(flushed.taken, line.size());
    EXPECT_EQ(contents(file), "earlier report\r\n" + line) << "a flush hands on what is held, unchanged";
    EXPECT_TRUE(kept().empty()) << "a regular file holds what it took: no copy of the job is made";
    const std::string page(PrinterPort::held_limit, 'P');
    const PrinterOutcome outcome = port.send(page);
    // The count runs over the whole job, not over this call: the 6 bytes flushed earlier plus
    // held_limit bytes for the page.
    EXPECT_EQ(outcome.taken, line.size() + page.size()) << "a few kilobytes held are handed on at once";
    EXPECT_EQ(contents(file), "earlier report\r\n" + line + page);
    port.close();
    EXPECT_TRUE(kept().empty()) << "a printed job is not kept";
}

TEST_F(PrinterPortTest, ASpoolerGetsWhatIsHandedOnWhileTheJobRunsAndTheJobEndsAtClose) {
    const std::string file = path("spooled");
    PrinterPort port({D::spooler, "", {"tee", file}});
    ASSERT_EQ(port.send("FOCAL LENGTH\r\n").status, PrinterStatus::ready);
    port.flush();
    // tee runs at its own pace, so the 14 bytes are polled for, up to 200 times 10 ms, or about
    // two seconds. Seeing them before close proves that a flush reaches the spooler while the job
    // is still open.
    for (int i = 0; i < 200 && contents(file).size() < 14; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(contents(file), "FOCAL LENGTH\r\n");
    ASSERT_EQ(port.send("END\r\n").status, PrinterStatus::ready);
    port.close();  // waits for the spooler
    EXPECT_EQ(contents(file), "FOCAL LENGTH\r\nEND\r\n");
    EXPECT_TRUE(kept().empty());
}

// The job is on disk before the destination has its bytes, and goes once it is printed:
// the program holds only what it has not handed on, however long the job.
TEST_F(PrinterPortTest, TheJobIsKeptOnDiskWhileItPrintsAndRemovedOncePrinted) {
    const std::string file = path("spooled");
    PrinterPort port({D::spooler, "", {"tee", file}});
    // Five bytes more than three full buffers, so that the job does not divide evenly and a short
    // remainder has to be handed on as well.
    const std::string page(3 * HeldBytes::capacity + 5, 'P');
    ASSERT_EQ(port.send(page).status, PrinterStatus::ready);
    ASSERT_EQ(port.flush().taken, page.size());
    // Copied before close, which removes the file once the job has printed.
    const std::string kept_while_printing = port.job_path();
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0].string(), kept_while_printing);
    EXPECT_EQ(contents(kept_while_printing), page) << "every piece is on disk before it is handed on";
    port.close();
    EXPECT_EQ(contents(file), page);
    EXPECT_TRUE(kept().empty()) << "a job printed whole is not kept";
}

// Whatever fails, the job is kept whole: every byte sent, those the destination took too.
TEST_F(PrinterPortTest, FaultsAreTheStatusesTheyStandForAndTheJobIsKeptWhole) {
    fs::create_directories(folder_ / "locked");
    // Read and search but no write permission: the folder can be entered, but creating a file in
    // it fails with "Permission denied".
    fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(path("plain")) << "x";
    const std::string fails_after_reading = path("fails-after-reading");
    // Reads its whole input before failing, so that writing to it succeeds and the fault appears
    // only in its exit status. Its line on standard error is expected at the end of the reason.
    std::ofstream(fails_after_reading) << "#!/bin/sh\ncat >/dev/null\necho 'no paper in tray 2' >&2\nexit 4\n";
    fs::permissions(fails_after_reading, fs::perms::owner_all);
    struct Case {
        const char* why;
        D destination;
        PrinterStatus status;
        const char* reason;
    };
    // The status is the one seen at the first flush, the reason the one known after close. A
    // destination that cannot be opened or started is expected as a time-out, although
    // printer_status_of would turn ENOENT into io_error. Spoolers that fail at their end are still
    // ready at the flush, since the pipe took the bytes. The job has 21 bytes, so dd, reading 3,
    // leaves 18, and Spooler::finish counts that as a failure despite status 0.
    std::vector<Case> cases = {
        {"a folder that does not exist: cannot be opened", {D::file, path("missing/LPT1.PRN"), {}}, PrinterStatus::time_out,
         "No such file or directory"},
        {"a path through a file: cannot be opened", {D::file, path("plain/LPT1.PRN"), {}}, PrinterStatus::time_out,
         "Not a directory"},
        {"a disk with no space left", {D::file, "/dev/full", {}}, PrinterStatus::out_of_paper, "No space left"},
        {"a spooler that cannot be started", {D::spooler, "", {path("no-such-spooler")}}, PrinterStatus::time_out,
         "cannot start"},
        {"no spooler named", {D::spooler, "", {}}, PrinterStatus::time_out, "no spooler program named"},
        {"a spooler that fails after taking everything", {D::spooler, "", {fails_after_reading}}, PrinterStatus::ready,
         "ended with status 4: no paper in tray 2"},
        {"a spooler that ends well having read only part of the job", {D::spooler, "", {"dd", "bs=1", "count=3",
         "of=/dev/null", "status=none"}}, PrinterStatus::ready, "ended with status 0 with 18 bytes of the job unread"},
    };
    if (geteuid() != 0) {  // the superuser writes into any folder
        cases.push_back({"a folder that cannot be written", {D::file, path("locked/LPT1.PRN"), {}},
                         PrinterStatus::time_out, "Permission denied"});
    }
    const std::string job = "REPORT\r\nSECOND LINE\r\n";
    for (const auto& c : cases) {
        // Clears the file kept by the case before, so that the count of one below belongs to this
        // case alone.
        fs::remove_all(folder_ / "data");
        {
            PrinterPort port(c.destination);
            // The first 8 bytes are "REPORT\r\n". The rest is sent after the fault has shown
            // itself, which checks that a port already in trouble still adds later bytes to the
            // kept job.
            port.send(job.substr(0, 8));
            EXPECT_EQ(port.flush().status, c.status) << c.why;
            port.send(job.substr(8));
            port.close();
            EXPECT_NE(port.reason().find(c.reason), std::string::npos) << c.why << ": " << port.reason();
        }
        const auto files = kept();
        ASSERT_EQ(files.size(), 1u) << c.why;
        EXPECT_EQ(contents(files[0]), job) << c.why;
        // The mask drops special bits such as set-user-ID and leaves the nine permission bits,
        // which must be exactly 0600.
        EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write)
            << c.why;
    }
}

// A program may be started with SIGCHLD ignored (a parent can hand that down across exec),
// which has the kernel reap children unseen: a spooler's failure must still be seen.
TEST_F(PrinterPortTest, ASpoolerThatFailsIsSeenWhereChildSignalsWereIgnored) {
    const std::string fails = path("fails");
    std::ofstream(fails) << "#!/bin/sh\ncat >/dev/null\nexit 4\n";
    fs::permissions(fails, fs::perms::owner_all);
    // With the signal ignored, waiting for a child ends in ECHILD and its exit status is lost,
    // unless the port's code restores the default handling before it starts one.
    std::signal(SIGCHLD, SIG_IGN);
    {
        PrinterPort port({D::spooler, "", {fails}});
        port.send("REPORT\r\n");
        port.close();
        EXPECT_NE(port.reason().find("ended with status 4"), std::string::npos) << port.reason();
    }
    // Signal handling belongs to the whole process, so it is put back for the tests that follow.
    std::signal(SIGCHLD, SIG_DFL);
    const auto files = kept();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(contents(files[0]), "REPORT\r\n");
}

TEST_F(PrinterPortTest, ASpoolerThatDiesIsADeviceErrorAndItsJobIsKept) {
    const std::string line(99, 'L');
    {
        // The port is never closed by name; leaving the scope ends the job, and only then is the
        // kept file examined.
        PrinterPort port({D::spooler, "", {"head", "-c", "5"}});
        PrinterStatus status = PrinterStatus::ready;
        // head takes 5 bytes and ends; writing on finds the pipe closed (SIGPIPE is ignored).
        for (int i = 0; i < 100000 && status == PrinterStatus::ready; ++i) {
            status = port.send(line + "\n").status;
            // Without a flush the 100-byte lines could sit in the port's buffer; flushing each one
            // makes the closed pipe show up soon after head has ended.
            if (status == PrinterStatus::ready) status = port.flush().status;
        }
        EXPECT_EQ(status, PrinterStatus::io_error);
    }
    const auto files = kept();
    ASSERT_EQ(files.size(), 1u);
    const std::string job = contents(files[0]);
    // How many lines went in before the fault depends on timing, so the test asks only for more
    // than the 5 bytes head took, and for no characters but those of the line.
    EXPECT_GT(job.size(), 5u);
    EXPECT_EQ(job.find_first_not_of(line + "\n"), std::string::npos);
}

// A printer that takes no more bytes (a spooler that never reads) is a time-out, not a
// program that hangs; at the end it is not waited for again but ended, and the job kept.
TEST_F(PrinterPortTest, ASpoolerThatNeverReadsTimesOutAndIsEnded) {
    const std::string block(64 * 1024, 'B');
    const auto started = std::chrono::steady_clock::now();
    {
        PrinterPort port({D::spooler, "", {"sleep", "30"}}, "report", 200);
        PrinterStatus status = PrinterStatus::ready;
        // Up to 64 blocks of 64 KiB make 4 MiB, far more than a pipe holds by default, so with no
        // reader a write has to stall and run into the 200 ms limit.
        for (int i = 0; i < 64 && status == PrinterStatus::ready; ++i) status = port.send(block).status;
        EXPECT_EQ(status, PrinterStatus::time_out);
    }
    // Well under the 30 seconds sleep would take, so the child must have been ended; the slack
    // covers the limits and the second end_now may wait after SIGTERM.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(kept().size(), 1u);
}

// A spooler that takes the whole job but does not end is waited for at most the limit.
TEST_F(PrinterPortTest, ASpoolerThatDoesNotEndIsWaitedForAtMostTheLimit) {
    const auto started = std::chrono::steady_clock::now();
    {
        PrinterPort port({D::spooler, "", {"sleep", "30"}}, "report", 300);
        // 14 bytes fit in the pipe, so sending succeeds although sleep reads nothing. The trouble
        // comes at the end of the scope, where finish gives up after 300 ms.
        EXPECT_EQ(port.send("SHORT REPORT\r\n").status, PrinterStatus::ready);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    const auto files = kept();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(contents(files[0]), "SHORT REPORT\r\n");
}

// A FIFO nobody reads would block the open for ever: it is a time-out at the limit.
TEST_F(PrinterPortTest, AFifoWithNoReaderTimesOutAtOpen) {
    const std::string fifo = path("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    PrinterPort port({D::file, fifo, {}}, "report", 300);
    // The time-out is expected from send itself, for three bytes and without a flush.
    EXPECT_EQ(port.send("X\r\n").status, PrinterStatus::time_out);
}

TEST_F(PrinterPortTest, KeptFilesAreNamedByTimeAndNeverOverwritten) {
    const std::time_t when = 613'232'100;  // 1989-06-07 in any time zone
    const KeptFile first = keep_in_unprinted_folder("ONE", when);
    // The same second as the first job, so the plain name is taken and this one gets "-2" before
    // its extension.
    const KeptFile second = keep_in_unprinted_folder("TWO", when);
    ASSERT_TRUE(first.kept() && second.kept()) << first.error << second.error;
    EXPECT_NE(first.path, second.path);
    EXPECT_EQ(fs::path(first.path).parent_path(), folder_ / "data/zenola/unprinted");
    // Eight characters cover the year and month only, as day and hour depend on the local time
    // zone.
    EXPECT_EQ(fs::path(first.path).filename().string().substr(0, 8), "1989-06-");
    EXPECT_EQ(fs::path(second.path).extension(), ".prn");
    EXPECT_EQ(contents(first.path), "ONE");
    EXPECT_EQ(contents(second.path), "TWO");
}

TEST_F(PrinterPortTest, AJobThatCannotBeKeptSaysWhy) {
    std::ofstream(path("plain")) << "x";
    setenv("XDG_DATA_HOME", path("plain/data").c_str(), 1);  // under a file: no folder can be made
    const KeptFile file = keep_in_unprinted_folder("REPORT");
    EXPECT_FALSE(file.kept());
    // The message must name the first place's failure, whatever was tried after it, with the full
    // folder path the user would look for.
    EXPECT_NE(file.error.find("cannot make " + path("plain/data") + "/zenola/unprinted"), std::string::npos)
        << file.error;
}

TEST_F(PrinterPortTest, WithoutXdgDataHomeJobsGoUnderHome) {
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string saved_home = home == nullptr ? "" : home;
    // The fixture restores XDG_DATA_HOME only, so HOME is saved and put back by this test. A HOME
    // that was unset comes back empty, which unprinted_folder treats alike.
    setenv("HOME", folder_.c_str(), 1);
    EXPECT_EQ(unprinted_folder(), (folder_ / ".local/share/zenola/unprinted").string());
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(unprinted_folder(), (folder_ / ".local/share/zenola/unprinted").string()) << "a relative one is ignored";
    setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace zenola::pc
