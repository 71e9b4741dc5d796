/*
 * Hands the call straight to the backend's routine of that name.
 */
#include "console/pause.h"

#include "console/backend/backend.h"

namespace zenola {

void counting_pass() { pc::counting_pass(); }

}  // namespace zenola
