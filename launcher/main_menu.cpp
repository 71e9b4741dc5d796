#include "launcher/main_menu.h"

namespace zenola::launcher {

MenuStep menu_step(Single selection_value) {
    // The single is widened exactly to compare with the item numbers and the double floor.
    const Extended value = selection_value;
    MenuStep step{{}, MenuStep::Then::warble};
    for (const MenuItem& item : main_menu_items) {
        if (!item.command.empty() && value == item.number) step.command = item.command;
    }
    if (value < exit_value && value > menu_floor) {
        step.then = MenuStep::Then::new_menu;
    } else if (value == exit_value) {
        step.then = MenuStep::Then::exit;
    }
    return step;
}

}  // namespace zenola::launcher
