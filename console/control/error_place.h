// The place of a fatal error: every check of the console services that can end a program
// has a number of its own, which the fatal error report shows after " at pgm-ctr:". The
// numbers are given once and kept, never reused nor renumbered, so a report names the same
// check whatever lines are added or moved in the sources: a new check takes a new number.
// They go in hundreds by service, tens by operation.
#pragma once

namespace zenola {

enum class ErrorPlace : int {
    // The screen: a position outside it.
    locate_row = 110,
    locate_column = 120,
    // Numbers: a value that cannot be stored, shown or worked out.
    store = 210,
    divide = 220,
    free_format = 230,
    print_number = 240,
    number_string = 250,
    round_to_integer = 260,
    power = 270,
    picture_text = 280,
    print_using = 290,
    // Text.
    char_string = 310,
    left_string = 320,
    // The speaker.
    sound_length = 410,
    sound_frequency = 420,
    // The printer: the operation whose number could not be printed, or whose byte the
    // printer refused.
    printer_text = 510,
    printer_number = 520,
    printer_newline = 530,
    printer_zone = 540,
    printer_using = 550,
    // Program control: shell without a command interpreter, or one that could not start.
    shell_without_interpreter = 610,
    shell_start = 620,
};

}  // namespace zenola
