/*
 * Runs joins_the_session on this test program, which carries the mark itself, and on files that
 * must be refused. The damaged files are copies of the program's own bytes with one thing cut or
 * changed, so each reaches a particular check in the reading of the ELF header and section table.
 */
#include "pc/machine/program_mark.h"

#include <elf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pc/testing/scratch_folder.h"

namespace zenola::pc {
namespace {

std::vector<char> own_executable() {
    std::ifstream file("/proc/self/exe", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Files are numbered from 1 within a test, so several can exist side by side; googletest makes a
// new fixture for each test.
class ProgramMark : public ::testing::Test {
protected:
    std::string write_file(const std::vector<char>& bytes) {
        const std::string path = scratch_.path() + "/file-" + std::to_string(++files_);
        std::ofstream file(path, std::ios::binary);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush brings a write error out before the path is handed on. ADD_FAILURE is used
        // because ASSERT cannot leave a function that returns a value.
        if (!file.flush()) ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    const std::string& folder() const { return scratch_.path(); }

private:
    ScratchFolder scratch_{"zenola-mark"};
    int files_ = 0;
};

TEST_F(ProgramMark, AProgramLinkedWithThePlatformCarriesIt) {
    // This test program links the machine library, as every program of the suite does.
    EXPECT_TRUE(joins_the_session("/proc/self/exe"));
    // The copy has another path and the same bytes, so the mark must come from the content.
    EXPECT_TRUE(joins_the_session(write_file(own_executable())));
}

TEST_F(ProgramMark, AnyOtherFileDoesNot) {
    const std::vector<char> whole = own_executable();
    // The casts below read a whole ELF header from these bytes, so they must hold at least one.
    ASSERT_GT(whole.size(), sizeof(Elf64_Ehdr));
    const auto& header = *reinterpret_cast<const Elf64_Ehdr*>(whole.data());
    std::vector<char> no_sections = whole;
    reinterpret_cast<Elf64_Ehdr*>(no_sections.data())->e_shnum = 0;
    std::vector<char> names_out_of_range = whole;
    // With 30 sections the valid indexes are 0 to 29, so 30 is the first one out of range.
    reinterpret_cast<Elf64_Ehdr*>(names_out_of_range.data())->e_shstrndx = header.e_shnum;
    const std::string script = "#!/bin/sh\necho a program from elsewhere\n";

    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"a program built without the machine library", "/bin/sh"},
        {"a script", write_file({script.begin(), script.end()})},
        {"an empty file", write_file({})},
        {"no file at all", "/nonexistent/zenola/PROGRAM.EXE"},
        {"a folder", folder()},
        {"the program cut before its section headers", write_file({whole.begin(), whole.begin() + header.e_shoff})},
        {"the program cut inside its ELF header", write_file({whole.begin(), whole.begin() + 20})},
        {"a header that counts no sections", write_file(no_sections)},
        {"a header naming a section table past the last section", write_file(names_out_of_range)},
    };
    for (const auto& c : cases) EXPECT_FALSE(joins_the_session(c.path)) << c.what;
}

}  // namespace
}  // namespace zenola::pc
