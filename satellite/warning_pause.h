// The clock behind the warning's pause. timer_seconds starts again from 0 at midnight; a
// pause that would wait for a whole second past the last one of the day would then never
// end. Readings are therefore carried on across the wrap, so the pause still ends about
// three seconds after it began.
#pragma once

#include "console/numbers/numbers.h"

namespace zenola::satellite {

class RunningSeconds {
public:
    // The reading carried on past every wrap seen so far. When a reading falls below the
    // one before it, the clock has started the day again (or was set back); the time
    // between the two is taken as one clock tick.
    Extended next(Extended timer_reading);

private:
    bool started_ = false;
    Extended previous_ = 0;
    Extended carried_ = 0;
};

}  // namespace zenola::satellite
