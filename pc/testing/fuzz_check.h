// What a fuzz target does when a property fails: says which, and aborts so that
// libFuzzer keeps the input as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zenola::fuzz {

[[noreturn]] inline void property_failed(const char* property, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, property);
    std::abort();
}

}  // namespace zenola::fuzz

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::zenola::fuzz::property_failed(#condition, __FILE__, __LINE__))
