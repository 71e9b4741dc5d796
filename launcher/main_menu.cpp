#include "launcher/main_menu.h"

namespace zenola::launcher {

bool returns_to_menu(Single selection_value) {
    const Extended value = selection_value;
    return value < exit_value && value > menu_floor;
}

}  // namespace zenola::launcher
