// The outcome of a number or text rule: a value, or the number of the console error
// that the rule raises. The rules stay free of I/O this way; the console operation that
// uses one turns an error into the fatal error report.
#pragma once

#include <cassert>
#include <utility>

namespace zenola {

template <typename T>
class Checked {
public:
    Checked(T value) : value_(std::move(value)) {}  // NOLINT: a value converts implicitly

    static Checked failure(int error_number) { return Checked(error_number, Failure{}); }

    bool ok() const { return error_ == 0; }
    int error() const { return error_; }

    const T& value() const& {
        assert(ok());
        return value_;
    }
    T&& value() && {
        assert(ok());
        return std::move(value_);
    }

private:
    struct Failure {};
    Checked(int error_number, Failure) : value_(), error_(error_number) { assert(error_number != 0); }

    T value_;
    int error_ = 0;  // 0 while a value is held; otherwise the console error number
};

}  // namespace zenola
