/*
 * Keeps clock readings from falling at midnight by adding what each backward jump lost: 86399.9
 * followed by 0.02 gives about 86399.955.
 */
#include "satellite/warning_pause.h"

namespace zenola::satellite {
namespace {

constexpr Extended clock_tick_seconds = 0.05492549321979919L;  // one step of timer_seconds

}  // namespace

Extended RunningSeconds::next(Extended timer_reading) {
    if (started_ && timer_reading < previous_) carried_ += previous_ - timer_reading + clock_tick_seconds;
    started_ = true;
    previous_ = timer_reading;
    return timer_reading + carried_;
}

}  // namespace zenola::satellite
