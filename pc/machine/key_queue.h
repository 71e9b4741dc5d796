// The keyboard buffer of the machine: key events in arrival order, shared by every
// program of the session so that keys typed ahead reach whichever program reads next.
#pragma once

#include <optional>

#include "pc/machine/machine.h"

namespace zenola::pc {

// The head and count live in a file every program of the session maps, so each index is
// taken within the ring however they read (attaching checks them too).
inline bool key_queue_full(const Machine& m) { return m.keys.count >= key_queue_capacity; }
inline bool key_waiting(const Machine& m) { return m.keys.count > 0; }
inline int key_queue_room(const Machine& m) {
    return key_queue_full(m) ? 0 : key_queue_capacity - static_cast<int>(m.keys.count);
}

// Appends a key; a full buffer drops it, as a PC's keyboard buffer does.
inline bool push_key(Machine& m, KeyEvent key) {
    if (key_queue_full(m)) return false;
    m.keys.events[(m.keys.head % key_queue_capacity + m.keys.count) % key_queue_capacity] = key;
    ++m.keys.count;
    return true;
}

inline std::optional<KeyEvent> pop_key(Machine& m) {
    if (m.keys.count == 0) return std::nullopt;
    if (m.keys.count > key_queue_capacity) m.keys.count = key_queue_capacity;
    KeyEvent key = m.keys.events[m.keys.head % key_queue_capacity];
    m.keys.head = (m.keys.head % key_queue_capacity + 1) % key_queue_capacity;
    --m.keys.count;
    return key;
}

inline void discard_keys(Machine& m) {
    m.keys.head = 0;
    m.keys.count = 0;
}

}  // namespace zenola::pc
