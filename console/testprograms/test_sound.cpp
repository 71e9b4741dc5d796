// The speaker's cases, one per key: tone lengths, a queue filled beyond its 32 places, the
// errors of a bad frequency or length, the two ways to stop a tone, shell's wait for the last
// tone and the beep of a bell code in printed text. The screen shows the fine tick at which
// each step returned, so a key script can check when `sound` waited and the program went on.
#include <sys/resource.h>
#include <string>

#include "console/control/keyboard.h"
#include "console/control/number_operations.h"
#include "console/control/program.h"
#include "console/control/sound.h"
#include "console/screen/screen.h"
#include "pc/backend/backend.h"
#include "pc/machine/clock.h"

namespace {

using zenola::sound;

void show(const std::string& step) {
    zenola::print_text(step + " AT");
    zenola::print_number(static_cast<zenola::Extended>(zenola::pc::session_fine_ticks()));
    zenola::print_newline();
}

void let_clock_run(int fine_ticks) {
    for (int i = 0; i < fine_ticks; ++i) zenola::pc::wait_for_clock();
}

std::string read_key() {
    std::string key;
    while ((key = zenola::poll_key()).empty()) {
    }
    return key;
}

}  // namespace

int main() {
    zenola::start_program("TESTSOUND.EXE");
    zenola::register_variables([] {});
    zenola::print_text("CASE? ");
    const std::string key = read_key();
    zenola::print_text(key);
    zenola::print_newline();
    show("START");
    if (key == "L") {  // lengths: 0.2, 0.01 and 1 clock tick, 570 Hz
        sound(570, 0.2L);
        sound(570, 0.01L);
        sound(570, 1);
        show("QUEUED");
    } else if (key == "Q") {  // 42 tones of a warble: 32 at once, then each waits for a place
        for (int i = 0; i < 42; ++i) {
            sound(static_cast<zenola::Integer16>(600 + 10 * i), 0.2L);
            if (i == 0 || i == 31 || i == 32 || i == 41) show("TONE " + std::to_string(i + 1));
        }
    } else if (key == "F") {  // frequency 36: error 5
        sound(36, 1);
    } else if (key == "N") {  // negative length: error 5
        sound(100, -1);
    } else if (key == "G") {  // the least frequency sounds
        sound(37, 1);
    } else if (key == "M") {  // the longest length is taken, one beyond it is error 5
        sound(1000, 67108864);
        let_clock_run(2);
        sound(1000, 0);
        show("LONGEST STOPPED");
        sound(1000, 67108864.5L);
    } else if (key == "S") {  // length 0 stops the sounding tone and forgets the queue
        sound(570, 5);
        sound(600, 5);
        let_clock_run(10);
        sound(10, 0);  // the frequency is not looked at
        show("STOPPED");
        let_clock_run(200);
        sound(800, 1);
    } else if (key == "C") {  // clear_variables stops it as well
        sound(570, 5);
        let_clock_run(3);
        zenola::clear_variables();
        show("CLEARED");
    } else if (key == "K") {  // the key script runs out while a tone sounds
        sound(570, 10);
        let_clock_run(5);
        read_key();
    } else if (key == "T") {  // for the benchmark: a warble played out, its time and cost
        const auto queued = zenola::pc::session_fine_ticks();
        for (int i = 0; i < 42; ++i) sound(static_cast<zenola::Integer16>(600 + 10 * i), 0.2L);
        zenola::wait_until_sound_idle();
        const auto idle = zenola::pc::session_fine_ticks();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const long cpu_us = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
                            usage.ru_stime.tv_usec;
        zenola::print_text("QUEUED " + std::to_string(queued) + " IDLE " + std::to_string(idle) + " CPU_US " +
                           std::to_string(cpu_us));
        zenola::print_newline();
        read_key();
    } else if (key == "P") {  // a child's tones: shell returns only when they have sounded
        sound(900, 0.5L);
        zenola::shell("TESTSOUND.EXE");
        show("BACK");
    } else if (key == "I") {  // no command: the interpreter takes commands until EXIT
        sound(900, 0.5L);
        zenola::shell("");
        show("BACK");
    } else if (key == "B") {  // a bell code in printed text beeps where it stands and shows nothing
        zenola::print_text("BELL\aRUNG");
        zenola::print_newline();
    } else if (key == "R") {  // a tone, a silence, then a warble: the speaker sleeps and plays again
        sound(570, 1);
        let_clock_run(10);
        for (int i = 0; i < 42; ++i) sound(static_cast<zenola::Integer16>(600 + 10 * i), 0.2L);
        show("QUEUED AGAIN");
    }
    show("ENDING");
    zenola::end_program();
}
