// Test support: runs the test process as a program of a scripted session with an empty
// key script, so console operations work on a real machine while the test feeds keys
// straight into the keyboard buffer. A key wait with the buffer empty would end the
// session, so every test queues all the keys it needs first.
//
// A program ends with exit code 0, fatal error reports included. A test whose statement
// ends the program unexpectedly would therefore stop the test process "successfully"
// before any of its checks ran; such an end outside a death test fails the test instead.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "console/control/program.h"
#include "pc/machine/key_queue.h"
#include "pc/machine/session.h"

namespace zenola::testing {

inline pid_t test_process_id = 0;

// Run by every way out of the program. In the child of a death test the end is the
// expected outcome; in the test process itself it is a failure of the running test.
inline void refuse_an_end_inside_a_test() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr || getpid() != test_process_id) return;
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    std::fprintf(stderr, "%s.%s: the program ended in the middle of the test\n", test->test_suite_name(),
                 test->name());
    std::fflush(nullptr);
    std::_Exit(1);
}

inline pc::Machine& scripted_machine() {
    static pc::Machine* machine = [] {
        static char folder[] = "/tmp/zenola-test-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            std::perror("zenola test: mkdtemp");
            std::abort();
        }
        const std::string keys = std::string(folder) + "/keys";
        std::fclose(std::fopen(keys.c_str(), "w"));
        setenv("ZENOLA_KEYS", keys.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", folder, 1);
        unsetenv("ZENOLA_MACHINE");
        unsetenv("ZENOLA_SCREEN");
        unsetenv("ZENOLA_SOUND");
        start_program("TEST.EXE");
        test_process_id = getpid();
        pc::at_exit(refuse_an_end_inside_a_test);
        std::atexit([] {
            std::error_code ignored;  // a folder left in /tmp is no failure of the test
            std::filesystem::remove_all(folder, ignored);
        });
        return &pc::machine();
    }();
    return *machine;
}

class ScriptedSession : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::Machine& m = scripted_machine();
        pc::discard_keys(m);
        m.break_flag = 0;
    }
    pc::Machine& machine() { return scripted_machine(); }

    void type(std::string_view keys) {
        for (char c : keys) pc::push_key(machine(), {static_cast<std::uint8_t>(c), 0});
    }
    void press(std::uint8_t character, std::uint8_t scan) { pc::push_key(machine(), {character, scan}); }

    std::string row(int r) {
        std::string text;
        for (const auto& cell : machine().video[r - 1]) text += static_cast<char>(cell.code);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

}  // namespace zenola::testing
