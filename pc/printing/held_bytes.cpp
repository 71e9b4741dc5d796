#include "pc/printing/held_bytes.h"

#include <algorithm>
#include <cstring>

namespace zenola::pc {

std::size_t HeldBytes::append(std::string_view bytes) {
    const std::size_t size = size_.load(std::memory_order_relaxed);
    const std::size_t taken = std::min(bytes.size(), capacity - size);
    std::memcpy(data_ + size, bytes.data(), taken);
    // A signal handler that runs now sees the bytes before or after this append, whole.
    std::atomic_signal_fence(std::memory_order_release);
    size_.store(size + taken, std::memory_order_release);
    return taken;
}

}  // namespace zenola::pc
