// The bytes of a printer job the program has printed and the port holds until it hands
// them on (a few kilobytes at a time). They live in a fixed buffer that never moves, and
// its length is published after each append, so a signal handler can read a whole prefix
// of them at any moment (to keep them when the program is ended while it prints).
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

namespace zenola::pc {

class HeldBytes {
public:
    static constexpr std::size_t capacity = 64 * 1024;

    // Takes as many of `bytes` as there is room for; how many it took.
    std::size_t append(std::string_view bytes);
    void clear() { size_.store(0, std::memory_order_release); }
    std::string_view bytes() const { return {data_, size_.load(std::memory_order_acquire)}; }
    std::size_t size() const { return size_.load(std::memory_order_acquire); }
    bool full() const { return size() == capacity; }

private:
    char data_[capacity];
    std::atomic<std::size_t> size_{0};
};

}  // namespace zenola::pc
