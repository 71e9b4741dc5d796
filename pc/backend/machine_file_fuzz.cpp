// Attaching to a machine file of any bytes: it is refused with a reason, or every field
// is sound, and then what indexes memory by the fields (the keyboard buffer, the terminal's
// pending key bytes, the renderer, the transcript's snapshot) stays within the machine.
// The input is the whole file; the seeds are crafted machine files (make_machine_seeds).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "pc/machine/key_queue.h"
#include "pc/machine/machine_file.h"
#include "pc/scripted/snapshot.h"
#include "pc/terminal/key_decoder.h"
#include "pc/terminal/keyboard_handler.h"
#include "pc/terminal/screen_renderer.h"
#include "pc/testing/fuzz_check.h"
#include "pc/testing/scratch_folder.h"

namespace {

std::string machine_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const zenola::ScratchFolder folder("zenola-fuzz-machine");  // removed at exit
    machine_path = folder.path() + "/machine";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zenola::pc;
    const int fd = open(machine_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || fchmod(fd, 0600) != 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    close(fd);

    auto attached = attach_machine_file(machine_path);
    if (const auto* refusal = std::get_if<MachineFileRefusal>(&attached)) {
        FUZZ_CHECK(!refusal->missing && !refusal->reason.empty());
        FUZZ_CHECK(size != sizeof(Machine) || machine_fault(*reinterpret_cast<const Machine*>(data)).has_value());
        return 0;
    }
    Machine& m = *std::get<Machine*>(attached);
    FUZZ_CHECK(size == sizeof(Machine) && !machine_fault(m).has_value());

    handle_key_bytes(m, escape_timeout_ns);
    push_key(m, {'a', 0});
    for (int i = 0; i <= key_queue_capacity && pop_key(m); ++i) {
    }
    FUZZ_CHECK(!key_waiting(m));
    const std::string frame = render(m.video, m.cursor, m.terminal);
    std::string snapshot;
    format_snapshot(snapshot, m, "FUZZ.EXE", m.script.keys_pressed, "\"a\"");
    FUZZ_CHECK(snapshot.size() <= longest_snapshot_bytes);
    FUZZ_CHECK(frame.size() < 64 * 1024);
    release_machine_file(&m);
    return 0;
}
