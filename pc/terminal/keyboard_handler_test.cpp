/*
 * Puts bytes into the machine as a terminal read would, calls the handler with chosen times, and
 * checks what reached the queue and what still waits. No clock or terminal is involved.
 */
#include "pc/terminal/keyboard_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "pc/machine/key_queue.h"
#include "pc/terminal/key_decoder.h"

namespace zenola::pc {
namespace {

constexpr std::int64_t arrived = 1'000'000'000;

class KeyboardHandler : public ::testing::Test {
protected:
    Machine m{};

    // Appends behind bytes still waiting and restarts their timeout; the new bytes must fit in the
    // space left.
    void arrive(const std::string& bytes) {
        for (char byte : bytes) m.terminal.pending[m.terminal.pending_length++] = static_cast<std::uint8_t>(byte);
        m.terminal.pending_since_ns = arrived;
    }

    // Empties the queue as it reads; '#' stands for an extended key.
    std::string queued_characters() {
        std::string s;
        while (auto key = pop_key(m)) s += key->character == 0 ? '#' : static_cast<char>(key->character);
        return s;
    }

    std::string pending() const {
        return std::string(reinterpret_cast<const char*>(m.terminal.pending), m.terminal.pending_length);
    }
};

TEST_F(KeyboardHandler, LoneEscWaitsOutTheTimeoutThenIsTheEscKey) {
    arrive("ab\x1b");
    // One nanosecond short of the timeout; the next call lands exactly on it, which already counts
    // as settled.
    handle_key_bytes(m, arrived + escape_timeout_ns - 1);
    EXPECT_EQ(queued_characters(), "ab");
    EXPECT_EQ(pending(), "\x1b");
    handle_key_bytes(m, arrived + escape_timeout_ns);
    EXPECT_EQ(queued_characters(), "\x1b");
    EXPECT_EQ(pending(), "");
}

TEST_F(KeyboardHandler, KeysWaitForRoomAndABreakDoesNot) {
    // Leaves one free place, which the 1 takes.
    for (int i = 0; i < key_queue_capacity - 1; ++i) push_key(m, {'x', 0});
    arrive("1\x1b[A2\x03" "3");
    handle_key_bytes(m, arrived);
    EXPECT_EQ(m.break_flag, 1) << "Ctrl+C seen behind keys that wait";
    EXPECT_EQ(m.keys.count, static_cast<std::uint32_t>(key_queue_capacity));
    EXPECT_EQ(pending(), "\x1b[A23") << "the keys that found no room wait, whole";
    pop_key(m);
    pop_key(m);
    handle_key_bytes(m, arrived);
    // Two pops made room for the arrow and the 2, behind the remaining capacity - 3 fillers and
    // the 1.
    EXPECT_EQ(queued_characters().substr(key_queue_capacity - 3), "1#2");
    EXPECT_EQ(pending(), "3");
}

TEST_F(KeyboardHandler, WithQueueAndPendingBytesFullKeysAreDroppedButNotACutSequence) {
    for (int i = 0; i < key_queue_capacity; ++i) push_key(m, {'x', 0});
    // Fills the pending bytes to the last one, the condition for dropping keys.
    arrive(std::string(sizeof m.terminal.pending - 2, 'k') + "\x1b[");
    handle_key_bytes(m, arrived);
    EXPECT_EQ(pending(), "\x1b[") << "the typed keys are dropped; the start of a sequence waits for its rest";
    arrive("B");
    pop_key(m);
    handle_key_bytes(m, arrived);
    EXPECT_EQ(pending(), "");
    // The newest event, found modulo the capacity because the queue wraps around.
    EXPECT_EQ(m.keys.events[(m.keys.head + m.keys.count - 1) % key_queue_capacity].scan, 80) << "Down arrow";
}

}  // namespace
}  // namespace zenola::pc
