/*
 * Feeds a program the keys of a script and records the screen before each one. The run must be
 * started first, which parses the script into script_keys; each wait for a key then takes the
 * entry at machine.script.offset. The keys belong to this process, while the position and the
 * count of keys pressed live in the machine. An unreadable or faulty script ends the process with
 * status 2.
 */
#include "platform/scripted.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/clock.h"
#include "platform/key_queue.h"
#include "platform/key_script.h"
#include "platform/snapshot.h"

namespace zenola::platform {
namespace {

std::vector<ScriptedKey> script_keys;
std::string transcript_path;

void append_snapshot(const Machine& machine, std::uint32_t key_number, std::string_view label) {
    // Without a transcript path the run goes on unrecorded, and a transcript that cannot be opened
    // is passed over silently.
    if (transcript_path.empty()) return;
    const std::string text = format_snapshot(machine, program_name(), key_number, label);
    const int fd = open(transcript_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    close(fd);
}

}  // namespace

void start_scripted_run(Machine&, const Settings& settings) {
    transcript_path = settings.screen_path;
    std::ifstream file(settings.keys_path, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "%s: cannot read the key script %s\n", program_name().c_str(),
                     settings.keys_path.c_str());
        exit_process(2);
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    auto parsed = parse_key_script(bytes.str());
    if (auto* fault = std::get_if<KeyScriptError>(&parsed)) {
        std::fprintf(stderr, "%s: key script %s, byte %zu: %s\n", program_name().c_str(),
                     settings.keys_path.c_str(), fault->offset, fault->message.c_str());
        exit_process(2);
    }
    // The fault branch does not return, so the variant holds the keys here.
    script_keys = std::get<std::vector<ScriptedKey>>(std::move(parsed));
}

void scripted_wait_for_key(Machine& machine) {
    wait_for_clock();
    ScriptState& script = machine.script;
    if (script.offset >= script_keys.size()) {
        append_snapshot(machine, script.keys_pressed, "end");
        // Set before leaving, so that finish_scripted_run adds no second "end" snapshot.
        script.exhausted = 1;
        exit_process(3);
    }
    const ScriptedKey& key = script_keys[script.offset];
    // The snapshot shows the screen before the key acts and carries that key's number: with none
    // pressed yet, the first is key 1.
    append_snapshot(machine, script.keys_pressed + 1, key.label);
    ++script.offset;
    ++script.keys_pressed;
    if (key.is_break) {
        machine.break_flag = 1;
    } else {
        push_key(machine, key.event);
    }
}

void finish_scripted_run(Machine& machine, bool session_owner) {
    if (session_owner && !machine.script.exhausted) append_snapshot(machine, machine.script.keys_pressed, "end");
}

}  // namespace zenola::platform
