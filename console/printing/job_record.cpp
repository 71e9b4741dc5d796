#include "console/printing/job_record.h"

#include <sys/mman.h>

#include <cstring>

namespace zenola::platform {
namespace {

// Far beyond any job the programs print (a report is a few kilobytes); a machine that
// will not reserve that much gets the next smaller size.
constexpr std::size_t reservations[] = {std::size_t{1} << 30, std::size_t{64} << 20, std::size_t{4} << 20};

}  // namespace

JobRecord::~JobRecord() {
    if (data_ != nullptr) munmap(data_, capacity_);
}

bool JobRecord::reserve() {
    for (const std::size_t size : reservations) {
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory != MAP_FAILED) {
            data_ = static_cast<char*>(memory);
            capacity_ = size;
            return true;
        }
    }
    return false;
}

bool JobRecord::append(std::string_view bytes) {
    if (data_ == nullptr && !reserve()) return false;
    const std::size_t size = size_.load(std::memory_order_relaxed);
    if (bytes.size() > capacity_ - size) return false;
    std::memcpy(data_ + size, bytes.data(), bytes.size());
    // A signal handler that runs now sees the bytes before or after this append, whole.
    std::atomic_signal_fence(std::memory_order_release);
    size_.store(size + bytes.size(), std::memory_order_release);
    return true;
}

}  // namespace zenola::platform
