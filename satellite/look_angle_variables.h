// The look-angle calculator's variables, part of the tool's one struct of variables.
#pragma once

#include <string>

#include "console/numbers.h"

namespace zenola::satellite {

struct LookAngleVariables {
};

}  // namespace zenola::satellite
