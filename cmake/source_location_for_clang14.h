// Forced into every file where the standard library has no std::source_location: clang 14
// lacks the builtin that libstdc++'s class is made of, so the library leaves the class out.
// This stands in for it with the older location builtins, which clang and GCC both evaluate
// at the outermost call when they sit in a default argument: a fatal error report names
// the program's own statement, as it does with the standard class.
#pragma once

#include <source_location>

#ifndef __cpp_lib_source_location
namespace std {  // NOLINT: the missing standard class itself
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             unsigned line = __builtin_LINE(),
                                             unsigned column = __builtin_COLUMN()) noexcept {
        source_location where;
        where.file_ = file;
        where.function_ = function;
        where.line_ = line;
        where.column_ = column;
        return where;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return column_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    unsigned line_ = 0;
    unsigned column_ = 0;
};
}  // namespace std
#endif
