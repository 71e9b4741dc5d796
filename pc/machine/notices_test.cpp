#include "pc/machine/notices.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace zenola::pc {
namespace {

// What the calls write on standard error, read through a pipe put in its place.
template <class Calls>
std::string standard_error_of(Calls calls) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    const int saved = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    calls();
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string written;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) written.append(buffer, static_cast<std::size_t>(n));
    close(ends[0]);
    return written;
}

void store(Machine& m, const std::string& line) { EXPECT_TRUE(notices::store(m, line.data(), line.size())) << line; }

TEST(Notices, LinesAreWrittenOutOnceInOrderAndLaterOnesGoStraightOut) {
    auto m = std::make_unique<Machine>();
    store(*m, "ORBENTA.EXE: report not printed (no default print queue); kept in /k/1.prn");
    store(*m, "ZENOLA.EXE: Error 6");
    EXPECT_EQ(standard_error_of([&] { notices::repeat(*m); }),
              "ORBENTA.EXE: report not printed (no default print queue); kept in /k/1.prn\nZENOLA.EXE: Error 6\n");
    EXPECT_TRUE(notices::repeated(*m));
    EXPECT_EQ(standard_error_of([&] { notices::repeat(*m); }), "") << "written out once";
    EXPECT_FALSE(notices::store(*m, "late", 4)) << "told by its caller, at once";
}

TEST(Notices, ALineWithNoRoomLeftIsNotKeptSoItsCallerTellsIt) {
    auto m = std::make_unique<Machine>();
    const std::string line(1000, 'x');
    std::size_t stored = 0;
    while (notices::store(*m, line.data(), line.size())) ++stored;
    EXPECT_EQ(stored, notices_capacity / (line.size() + 1));
    EXPECT_TRUE(notices::store(*m, "short", 5)) << "a shorter line still fits in what is left";
}

// In a terminal run the screen is no place for a line that does not fit: the session's end
// says how many there were. A scripted run, or one whose lines were written out, tells it.
TEST(Notices, LinesThatDoNotFitAreCountedAtTheEndOfATerminalRun) {
    auto m = std::make_unique<Machine>();
    const std::string line(1000, 'x');
    while (notices::store(*m, line.data(), line.size())) {
    }
    EXPECT_EQ(standard_error_of([&] {
                  notices::tell(*m, line.data(), line.size());
                  notices::tell(*m, line.data(), line.size());
              }),
              "") << "nothing on the screen during the run";
    const std::string told = standard_error_of([&] { notices::repeat(*m); });
    EXPECT_EQ(told.substr(told.size() - std::strlen("x\n2 more lines did not fit\n")), "x\n2 more lines did not fit\n");
    EXPECT_EQ(standard_error_of([&] { notices::tell(*m, "late", 4); }), "late\n") << "told at once after the end";

    auto scripted = std::make_unique<Machine>();
    scripted->scripted = 1;
    while (notices::store(*scripted, line.data(), line.size())) {
    }
    EXPECT_EQ(standard_error_of([&] { notices::tell(*scripted, line.data(), line.size()); }), line + "\n");
    EXPECT_EQ(standard_error_of([&] { notices::repeat(*scripted); }).find("did not fit"), std::string::npos);
}

// A program that ends without a word (as one killed outright does) leaves its pending
// line, which its parent tells; one it settled is never told.
TEST(Notices, APendingLineIsToldOnlyWhenItsProgramEndedWithoutSettlingIt) {
    void* shared = mmap(nullptr, sizeof(Machine), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    Machine& m = *new (shared) Machine{};
    for (const char* line : {"TESTPRINT.EXE: report not printed; kept in /k/1.prn", "SETTLED"}) {
        const pid_t child = fork();
        if (child == 0) {
            notices::set_pending(m, 2, line, std::strlen(line));
            if (std::strcmp(line, "SETTLED") == 0) notices::settle_pending(m, 2, false);
            _exit(0);
        }
        waitpid(child, nullptr, 0);
        notices::tell_pending_from(m, 2);
    }
    EXPECT_EQ(standard_error_of([&] { notices::repeat(m); }), "TESTPRINT.EXE: report not printed; kept in /k/1.prn\n");
    munmap(shared, sizeof(Machine));
}

}  // namespace
}  // namespace zenola::pc
