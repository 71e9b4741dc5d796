/*
 * Tests how a command line is reduced to a program name and how that name is looked up in a
 * folder. The lookup tests share a fixture that fills a scratch folder with one runnable file and
 * two decoys before each test.
 */
#include "interpreter/program_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "pc/testing/scratch_folder.h"

namespace zenola::interpreter {
namespace {

TEST(CommandLine, TakesTheCommandAfterSlashC) {
    EXPECT_EQ(one_command("/C SEVRINA.EXE"), "SEVRINA.EXE");
    EXPECT_EQ(one_command("  /c  zaq.exe "), "zaq.exe");
    EXPECT_EQ(one_command(""), std::nullopt);
    EXPECT_EQ(one_command("SEVRINA.EXE"), std::nullopt);
    EXPECT_EQ(command_word("  ORBENTA.EXE  extra"), "ORBENTA.EXE");
    EXPECT_EQ(command_word(""), "");
}

class ProgramFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        make("ORBENTA.EXE", 0755);
        make("notes.txt", 0644);
        // A directory with execute permission and a program-like name, so a lookup that checked
        // only those two would wrongly accept it.
        mkdir((folder + "/SUBDIR.EXE").c_str(), 0755);
    }
    void make(const std::string& name, mode_t mode) {
        std::ofstream(folder + "/" + name) << "#!/bin/sh\n";
        // Sets the mode explicitly, since the one given at creation depends on the umask.
        chmod((folder + "/" + name).c_str(), mode);
    }
    // Must be declared before `folder`, whose initialiser calls scratch.path().
    const ScratchFolder scratch{"zenola-folder"};
    const std::string folder = scratch.path();
};

TEST_F(ProgramFolder, FindsProgramsByNameInAnyCase) {
    EXPECT_EQ(find_program(folder, "ORBENTA.EXE"), folder + "/ORBENTA.EXE");
    // The result carries the spelling on disk, not the one typed.
    EXPECT_EQ(find_program(folder, "orbenta.exe"), folder + "/ORBENTA.EXE");
}

TEST_F(ProgramFolder, FindsNothingThatIsNotARunnableFileOfTheFolder) {
    // The last name would resolve to the real ORBENTA.EXE if it were simply joined to the folder,
    // so it shows that names with a slash are refused.
    for (const char* name : {"LUMBRA.EXE", "notes.txt", "SUBDIR.EXE", "", ".", "..", "../bin/sh",
                             "/bin/sh", "SUBDIR.EXE/../ORBENTA.EXE"}) {
        EXPECT_EQ(find_program(folder, name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace zenola::interpreter
