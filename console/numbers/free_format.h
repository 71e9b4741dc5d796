// The free format: how every number is shown when no picture is given. A sign place
// (blank or "-"), up to sixteen significant digits with no zero before the point, the
// exponent form below 0.1 and from 10^16, and one trailing blank.
#pragma once

#include <string>

#include "console/numbers/checked.h"
#include "console/numbers/numbers.h"

namespace zenola {

// The free-format text of x, trailing blank included; an infinity or not a number is
// error 6.
Checked<std::string> free_format_text(Extended x);

}  // namespace zenola
