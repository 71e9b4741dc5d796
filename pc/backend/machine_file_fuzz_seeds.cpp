// Writes the machine-file fuzz target's seeds: a sound machine as a session's first
// program makes it, and crafted ones with a correct header and each field a program reads
// set beyond its bounds (the key queue's head at 1000000 among them). Made from the
// struct itself, so the seeds follow the layout: the fuzz build runs it whenever Machine
// changes, into build-fuzz/fuzz-seeds/machine_file (by hand: make_machine_seeds FOLDER).
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "pc/machine/machine.h"

namespace {

using zenola::pc::Machine;

void write_seed(const std::string& folder, const std::string& name, const std::function<void(Machine&)>& craft) {
    static Machine m;
    m.~Machine();
    new (&m) Machine{};
    m.magic = zenola::pc::machine_magic;
    m.version = zenola::pc::machine_version;
    m.size = sizeof(Machine);
    m.clock_start_seconds = 605'000'000;  // 1989-03-07, as the end-to-end cases start
    craft(m);
    const std::string path = folder + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(&m, sizeof m, 1, f) != 1 || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_machine_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    using zenola::pc::key_queue_capacity;
    const std::vector<std::pair<std::string, std::function<void(Machine&)>>> seeds = {
        {"sound", [](Machine&) {}},
        {"sound-with-keys-and-text", [](Machine& m) {
             m.keys.head = 60;
             m.keys.count = 10;
             for (auto& key : m.keys.events) key = {'7', 8};
             m.video[0][0].code = 201;
             m.cursor = {25, 80, 1};
             m.terminal.pending_length = 255;
             for (auto& byte : m.terminal.pending) byte = 0x1b;
             m.terminal.shown_valid = 1;
             m.terminal.window_rows = 24;
             m.terminal.window_columns = 80;
         }},
        {"key-head-1000000", [](Machine& m) { m.keys.head = 1'000'000; }},
        {"key-count-65", [](Machine& m) { m.keys.count = key_queue_capacity + 1; }},
        {"key-count-4294967295", [](Machine& m) { m.keys.count = 0xffffffff; }},
        {"cursor-row-0", [](Machine& m) { m.cursor.row = 0; }},
        {"cursor-row-255", [](Machine& m) { m.cursor.row = 255; }},
        {"cursor-column-81", [](Machine& m) { m.cursor.column = 81; }},
        {"pending-wrap-2", [](Machine& m) { m.cursor.pending_wrap = 2; }},
        {"break-flag-255", [](Machine& m) { m.break_flag = 255; }},
        {"clock-origin-beyond-9999", [](Machine& m) { m.clock_start_seconds = INT64_MAX; }},
        {"fine-ticks-all-ones", [](Machine& m) { m.fine_ticks = ~0ull; }},
        {"script-offset-beyond-1-MiB", [](Machine& m) { m.script.offset = ~0ull; }},
        {"nesting-depth-0", [](Machine& m) { m.nesting.depth = 0; }},
        {"nesting-depth-200", [](Machine& m) { m.nesting.depth = 200; }},
        {"ending-status-2", [](Machine& m) { m.nesting.ending_status = 2; }},
        {"terminal-cursor-255", [](Machine& m) {
             m.terminal.hardware_cursor_row = 255;
             m.terminal.hardware_cursor_column = 255;
         }},
        {"terminal-window-0-by-0", [](Machine& m) {
             m.terminal.window_rows = 0;
             m.terminal.window_columns = 0;
             m.terminal.small_window_notice = 1;
         }},
        {"wrong-version", [](Machine& m) { m.version = 0; }},
        {"wrong-size", [](Machine& m) { m.size = 1; }},
    };
    for (const auto& [name, craft] : seeds) write_seed(folder, name, craft);
    return 0;
}
