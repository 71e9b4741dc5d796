// The life of a program: its start on the session's machine, its variables, the
// children it runs through the command interpreter, and its end.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "pc/machine/session.h"

namespace zenola {

// Attaches the program to the session's machine. Called first thing in main.
void start_program(std::string_view name, pc::SessionRole role = pc::SessionRole::any);

// The program's variables, which clear_variables resets. A program keeps all its
// variables in one struct and registers a function that resets it.
void register_variables(std::function<void()> reset);

// Runs `command` through the command interpreter named by COMSPEC and returns when it
// has ended. Error 5 without COMSPEC; a failed start gives the error of its reason.
void shell(std::string_view command);

// Examines the break flag, then resets every registered variable and stops the speaker.
void clear_variables();

// Waits for the last tone and ends the program with `exit_status`: 0 for a program that
// ends by itself, fatal_error_status after the fatal error report. The screen stays.
[[noreturn]] void end_program(int exit_status = 0);

}  // namespace zenola

namespace zenola {

// A program reads like its screens: each screen is a function over the program's
// variables that returns the screen to show next; an empty Next ends the program.
template <class Variables>
struct Next {
    Next (*screen)(Variables&) = nullptr;
};

template <class Variables>
void run_screens(Next<Variables> first, Variables& variables) {
    for (Next<Variables> next = first; next.screen != nullptr;) next = next.screen(variables);
}

}  // namespace zenola
