// Every byte of a printer job, kept until the job is known printed. The bytes live in one
// reserved stretch of memory that never moves, and its length is published after each
// append, so a signal handler can read a whole prefix of the job at any moment (to keep
// it when the program is ended while it prints). Untouched pages of the reservation cost
// no memory.
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

namespace zenola::platform {

class JobRecord {
public:
    JobRecord() = default;
    ~JobRecord();
    JobRecord(const JobRecord&) = delete;
    JobRecord& operator=(const JobRecord&) = delete;

    // False when the bytes do not fit (a job beyond the reservation, or no memory).
    bool append(std::string_view bytes);
    std::string_view bytes() const { return {data_, size_.load(std::memory_order_acquire)}; }
    std::size_t size() const { return size_.load(std::memory_order_acquire); }

private:
    bool reserve();

    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::atomic<std::size_t> size_{0};
};

}  // namespace zenola::platform
