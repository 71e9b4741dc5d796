/*
 * Turns command text into a program path: one_command peels off the /C, command_word cuts out the
 * first word, and find_program looks for that word among the folder's entries. Names are compared
 * without regard to case, so the path returned carries the spelling found on disk. Nothing is kept
 * between calls.
 */
#include "interpreter/program_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace zenola::interpreter {
namespace {

bool same_name(std::string_view a, std::string_view b) {
    // toupper is undefined for negative values, which bytes above 127 become where char is signed,
    // hence the casts.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

bool is_suite_program(std::string_view name) {
    constexpr std::string_view suite[] = {"ZENOLA.EXE", "OPALE.EXE", "ORBENTA.EXE", "COMMAND.EXE"};
    return std::any_of(std::begin(suite), std::end(suite), [&](std::string_view own) { return same_name(own, name); });
}

std::optional<std::string> one_command(std::string_view tail) {
    tail = trim(tail);
    // No blank is needed after the switch: "/Cfoo" gives "foo". A bare "/C" gives an empty string,
    // not nullopt, so the caller still sees a command.
    if (tail.size() >= 2 && tail[0] == '/' && (tail[1] == 'C' || tail[1] == 'c')) {
        return std::string(trim(tail.substr(2)));
    }
    return std::nullopt;
}

std::string command_word(std::string_view command_line) {
    command_line = trim(command_line);
    return std::string(command_line.substr(0, command_line.find_first_of(" \t")));
}

std::optional<std::string> find_program(const std::string& folder, std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = readdir(directory)) {
        if (!same_name(entry->d_name, name)) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info {};
        // stat follows links, so a link to a runnable regular file counts. Without an exact
        // spelling, the first match in directory order stays.
        if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0) {
            // An exact match wins over one that differs only in case.
            if (!found || std::string_view(entry->d_name) == name) found = path;
        }
    }
    closedir(directory);
    return found;
}

}  // namespace zenola::interpreter
