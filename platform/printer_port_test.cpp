/*
 * Checks how a printer setting becomes a destination, and how a port delivers bytes to real files,
 * pipes and child processes. The port tests drive ordinary programs as spoolers: tee shows what
 * arrived, head ends early and sleep does not read, so the success, error and time-out paths run
 * against the kernel itself. The fixture gives its tests a scratch folder. The last test swaps
 * PATH and the queue variables of the whole process, and so puts PATH back before it ends.
 */
#include "platform/printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zenola::platform {
namespace {

namespace fs = std::filesystem;
using D = PrinterDestination;

// The lp flag matters only when the setting is absent or empty: the first case has a queue
// available and still yields the path. The two blanks in the office case give no empty argument,
// because words are read with stream extraction.
TEST(PrinterDestination, SettingNamesAPathOrASpoolerArgumentVector) {
    struct Case {
        const char* why;
        std::string setting;
        bool set;
        bool lp;
        D destination;
    };
    const Case cases[] = {
        {"a path is a file appended to", "/tmp/report.prn", true, true, {D::file, "/tmp/report.prn", {}}},
        {"a device path", "/dev/usb/lp0", true, false, {D::file, "/dev/usb/lp0", {}}},
        {"a spooler split on blanks", "|lp -d office  -o raw", true, true, {D::spooler, "", {"lp", "-d", "office", "-o", "raw"}}},
        {"shell syntax is only words to the program", "|cat > x; rm -rf y", true, false,
         {D::spooler, "", {"cat", ">", "x;", "rm", "-rf", "y"}}},
        {"a bar alone names no program", "|", true, true, {D::spooler, "", {}}},
        {"no setting: the default queue through lp", "", false, true, {D::spooler, "", {"lp"}}},
        {"no setting and no lp: LPT1.PRN here", "", false, false, {D::file, "LPT1.PRN", {}}},
        {"an empty setting is no setting", "", true, false, {D::file, "LPT1.PRN", {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(printer_destination(c.setting, c.set, c.lp), c.destination) << c.why;
}

class PrinterPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        folder_ = fs::temp_directory_path() / ("printer-port-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        fs::permissions(folder_, fs::perms::owner_all);
        fs::remove_all(folder_);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // A missing file reads as an empty string, so a test can poll for a file its spooler has yet
    // to create.
    static std::string contents(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path folder_;
};

TEST_F(PrinterPortTest, AFileIsAppendedToAsBytesAreSent) {
    const std::string file = path("LPT1.PRN");
    // The temporary stream closes at the end of this statement, so the earlier text is in the file
    // before the port appends.
    std::ofstream(file) << "earlier report\r\n";
    PrinterPort port({D::file, file, {}});
    // The length is given because the bytes include a zero; without it the string would stop after
    // the first two.
    const std::string bytes("A\x1b\0\xff", 4);
    EXPECT_EQ(port.send(bytes), PrinterStatus::ready);
    EXPECT_EQ(contents(file), "earlier report\r\n" + bytes)
        << "sent bytes are in the file at once, unchanged, after what was there";
    port.close();
}

TEST_F(PrinterPortTest, ASpoolerGetsEveryByteAsItIsSentAndTheJobEndsAtClose) {
    const std::string file = path("spooled");
    PrinterPort port({D::spooler, "", {"tee", file}});
    // The line is 14 bytes long, the size the loop below waits for. It polls up to 200 times at 10
    // ms, so a slow start of tee has about two seconds.
    ASSERT_EQ(port.send("FOCAL LENGTH\r\n"), PrinterStatus::ready);
    // Nothing is held back in this process: the spooler has the line while the port is open.
    for (int i = 0; i < 200 && contents(file).size() < 14; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(contents(file), "FOCAL LENGTH\r\n");
    ASSERT_EQ(port.send("END\r\n"), PrinterStatus::ready);
    port.close();  // waits for the spooler
    EXPECT_EQ(contents(file), "FOCAL LENGTH\r\nEND\r\n");
}

TEST_F(PrinterPortTest, FaultsAreTheStatusesTheyStandFor) {
    fs::create_directories(folder_ / "locked");
    fs::permissions(folder_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(path("plain")) << "x";
    struct Case {
        const char* why;
        D destination;
        PrinterStatus status;
    };
    // The time-outs here come from open() failing before a byte is written. /dev/full does open,
    // and then refuses the write with ENOSPC, which stands for out of paper.
    std::vector<Case> cases = {
        {"a folder that does not exist: cannot be opened", {D::file, path("missing/LPT1.PRN"), {}}, PrinterStatus::time_out},
        {"a path through a file: cannot be opened", {D::file, path("plain/LPT1.PRN"), {}}, PrinterStatus::time_out},
        {"a disk with no space left", {D::file, "/dev/full", {}}, PrinterStatus::out_of_paper},
        {"a spooler that cannot be started", {D::spooler, "", {path("no-such-spooler")}}, PrinterStatus::time_out},
        {"no spooler named", {D::spooler, "", {}}, PrinterStatus::time_out},
    };
    if (geteuid() != 0) {  // the superuser writes into any folder
        cases.push_back({"a folder that cannot be written", {D::file, path("locked/LPT1.PRN"), {}}, PrinterStatus::time_out});
    }
    for (const auto& c : cases) {
        PrinterPort port(c.destination);
        EXPECT_EQ(port.send("REPORT\r\n"), c.status) << c.why;
    }
}

TEST_F(PrinterPortTest, ASpoolerThatDiesIsADeviceErrorNotTheEndOfTheProgram) {
    PrinterPort port({D::spooler, "", {"head", "-c", "5"}});
    const std::string line(100, 'L');
    // Early sends may succeed, since the pipe holds bytes that head has not read. The loop offers
    // up to 10 MB, far more than a pipe holds, so a send must meet the closed end and get EPIPE.
    PrinterStatus status = PrinterStatus::ready;
    // head takes 5 bytes and ends; writing on finds the pipe closed (SIGPIPE is ignored).
    for (int i = 0; i < 100000 && status == PrinterStatus::ready; ++i) status = port.send(line);
    EXPECT_EQ(status, PrinterStatus::io_error);
    port.close();
}

// A printer that takes no more bytes (a spooler that never reads) is a time-out, not a
// program that hangs; closing it does not wait for the stuck spooler either.
TEST(PrinterPortBusy, ASpoolerThatNeverReadsTimesOut) {
    // The limit is 200 ms in place of the usual 30 seconds. Once the pipe is full, a send waits
    // that long for room and gives up; the 64 blocks of 64 KiB, 4 MiB in all, are there to fill
    // it.
    PrinterPort port({D::spooler, "", {"sleep", "30"}}, 200);
    const std::string block(64 * 1024, 'B');
    PrinterStatus status = PrinterStatus::ready;
    for (int i = 0; i < 64 && status == PrinterStatus::ready; ++i) status = port.send(block);
    EXPECT_EQ(status, PrinterStatus::time_out);
    // The time-out marked the port as stuck, so this returns without waiting out the 30 seconds of
    // sleep.
    port.close();
}

// A machine with lp installed but no queue to send to must not take the report: lp would
// swallow it and fail only after the program ended.
TEST(DefaultPrintQueue, UsedOnlyWhenLpHasADestination) {
    char folder[] = "/tmp/zenola-lp-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string bin = folder;
    // The scripts must be executable: the search of PATH passes over a file without that
    // permission.
    auto script = [&](const std::string& name, const std::string& body) {
        const std::string file = bin + "/" + name;
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fprintf(f, "#!/bin/sh\n%s\n", body.c_str());
        std::fclose(f);
        chmod(file.c_str(), 0755);
    };
    const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Either variable would settle the answer before lpstat is asked.
    unsetenv("LPDEST");
    unsetenv("PRINTER");
    // With this folder alone on PATH, an lp or lpstat installed on the machine cannot be found.
    setenv("PATH", bin.c_str(), 1);
    EXPECT_FALSE(default_print_queue_exists()) << "no lp at all";
    script("lp", "cat >/dev/null");
    // The reply contains the words looked for but does not begin with them, and only a match at
    // the start counts.
    script("lpstat", "echo 'no system default destination'");
    EXPECT_FALSE(default_print_queue_exists()) << "lp without a default queue";
    setenv("LPDEST", "office", 1);
    EXPECT_TRUE(default_print_queue_exists()) << "a queue named for lp";
    unsetenv("LPDEST");
    script("lpstat", "echo 'system default destination: office'");
    EXPECT_TRUE(default_print_queue_exists()) << "the system's default queue";
    // PATH comes back first, because the shell needs it to find rm.
    setenv("PATH", saved_path.c_str(), 1);
    std::system(("rm -rf " + bin).c_str());
}

}  // namespace
}  // namespace zenola::platform
