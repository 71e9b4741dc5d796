// The number operations of the console: each applies its rule and turns a rule's error
// into the fatal error report at the operation's place.
#include <cfenv>
#include <cmath>

#include "console/control/number_operations.h"

#include "console/control/fatal_error.h"
#include "console/numbers/arithmetic.h"
#include "console/numbers/free_format.h"
#include "console/numbers/picture_format.h"

namespace zenola {
namespace {

template <typename T>
T value_or_fail(Checked<T> outcome, ErrorPlace place) {
    if (!outcome.ok()) fatal_error(outcome.error(), place);
    return std::move(outcome).value();
}

}  // namespace

Single store(Extended value) {
    // A plain "/" by zero or an overflow on the way leaves its mark in the floating-point
    // flags, which name the error of a result that is not finite. A store ends the
    // statement, so the flags are cleared here and an old fault cannot name a later one.
    const int raised = std::fetestexcept(FE_DIVBYZERO | FE_OVERFLOW);
    if (raised != 0) std::feclearexcept(FE_DIVBYZERO | FE_OVERFLOW);
    const ArithmeticFault fault = (raised & FE_DIVBYZERO) != 0 ? ArithmeticFault::division_by_zero
                                  : (raised & FE_OVERFLOW) != 0 ? ArithmeticFault::overflow
                                                                : ArithmeticFault::none;
    return value_or_fail(single_of(value, fault), ErrorPlace::store);
}

Extended divide(Extended a, Extended b) {
    return value_or_fail(quotient_of(a, b), ErrorPlace::divide);
}

std::string free_format(Extended x, ErrorPlace place) {
    return value_or_fail(free_format_text(x), place);
}

std::string number_string(Extended x) {
    std::string text = free_format(x, ErrorPlace::number_string);
    text.pop_back();
    return text;
}

Extended floor_int(Extended x) { return std::trunc(x); }

Integer16 round_to_integer(Extended x) {
    return value_or_fail(integer16_of(x), ErrorPlace::round_to_integer);
}

Extended power(Extended base, Extended exponent) {
    return value_or_fail(power_of(base, exponent), ErrorPlace::power);
}

std::string picture_text(std::string_view format, Extended x, ErrorPlace place) {
    PictureFormat picture(format);
    return value_or_fail(picture.next_piece(x), place);
}

}  // namespace zenola
