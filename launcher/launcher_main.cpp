// ZENOLA.EXE, the launcher the user starts: two start-up programs, then the main menu,
// whose items run the suite's programs through the command interpreter until item 7.
#include <string>

#include "console/control/keyboard.h"
#include "console/control/number_operations.h"
#include "console/control/program.h"
#include "console/control/sound.h"
#include "console/control/text.h"
#include "console/control/warble.h"
#include "console/screen/screen.h"
#include "launcher/main_menu.h"

namespace {

using namespace zenola;
using namespace zenola::launcher;

struct Launcher {
    std::string selection_key;  // the key read at the main menu; "" while none is read
    Single selection_value = 0; // value_of(selection_key); 0 at the start of each menu cycle
    Single warble_angle = 0;    // radians; drives the pitch of the wrong-key warble
};

void print_line(const std::string& text) {
    print_text(text);
    print_newline();
}

Next<Launcher> menu_cycle(Launcher& v);
Next<Launcher> prompt(Launcher& v);
Next<Launcher> dispatch(Launcher& v);
Next<Launcher> warble(Launcher& v);

Next<Launcher> start_up(Launcher&) {
    clear_screen();
    shell("SEVRINA.EXE");
    clear_screen();
    shell("OPALE.EXE");
    return {&menu_cycle};
}

Next<Launcher> menu_cycle(Launcher& v) {
    clear_screen();
    locate(2, 1);
    clear_variables();
    v.selection_value = 0;
    const std::string indent(21, ' ');
    const std::string frame_edge = indent + "* * * * * * * * * * * * * * * * * *";
    const std::string frame_side = indent + "*" + std::string(33, ' ') + "*";
    print_line(frame_edge);
    print_line(frame_side);
    print_line(indent + "*" + std::string(13, ' ') + "ZENOLA" + std::string(14, ' ') + "*");
    print_line(frame_side);
    print_line(frame_edge);
    for (const MenuItem& item : main_menu_items) {
        print_newline();
        print_line(std::string(27, ' ') + std::string(item.text));
    }
    print_newline();
    print_newline();
    return {&prompt};
}

// One key, not echoed; any key ends the wait, a key with a two-character code included.
Next<Launcher> prompt(Launcher& v) {
    locate(22, 28);
    v.selection_key = "";
    print_text("ENTER  YOUR  SELECTION");
    print_zone();
    print_text(v.selection_key);
    print_newline();
    locate(22, 50);
    do {
        v.selection_key = poll_key();
    } while (compare_strings(v.selection_key, "") == 0);
    v.selection_value = store(value_of(v.selection_key));
    return {&dispatch};
}

// Runs the chosen item's program, then goes on as the menu's rule says for the key's value.
Next<Launcher> dispatch(Launcher& v) {
    const MenuStep step = menu_step(v.selection_value);
    if (!step.command.empty()) shell(step.command);
    switch (step.then) {
        case MenuStep::Then::new_menu:
            return {&menu_cycle};
        case MenuStep::Then::exit:
            clear_screen();
            end_program();
        case MenuStep::Then::warble:
            break;
    }
    return {&warble};
}

// The tones queue and play on while the prompt comes back; the menu stays on screen.
Next<Launcher> warble(Launcher& v) {
    v.warble_angle = warble_start;
    while (!(Extended(v.warble_angle) > warble_limit)) {
        sound(warble_frequency(v.warble_angle), warble_tone_length);
        v.warble_angle = next_warble_angle(v.warble_angle);
    }
    locate(22, 28);
    print_text(std::string(53, ' '));
    print_newline();
    return {&prompt};
}

}  // namespace

int main() {
    zenola::start_program("ZENOLA.EXE", zenola::pc::SessionRole::first_only);
    static Launcher variables;
    zenola::register_variables([&] { variables = {}; });
    zenola::run_screens(Next<Launcher>{&start_up}, variables);
    zenola::end_program();
}
