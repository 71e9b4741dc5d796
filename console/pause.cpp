#include "console/pause.h"

#include "platform/backend.h"

namespace zenola {

void counting_pass() { platform::counting_pass(); }

}  // namespace zenola
