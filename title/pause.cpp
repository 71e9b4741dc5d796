/*
 * Forwards each pass of the pause to the pc backend.
 */
#include "title/pause.h"

#include "pc/backend/backend.h"

namespace zenola {

void counting_pass() { pc::counting_pass(); }

}  // namespace zenola
