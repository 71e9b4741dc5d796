// The PC speaker with its tone player running beside the program: on the virtual clock
// in a scripted run (one fine tick each time the program waits), on the sound card's
// sample clock in a terminal run. What it plays goes to ZENOLA_SOUND when that is set.
#pragma once

#include "pc/sound/tone_player.h"

namespace zenola::pc {

// Appends a tone to the sound queue, first waiting while 32 tones wait; an idle player
// starts and takes it at the next fine tick.
void speaker_queue(const Tone& tone);

// Waits until every queued tone has sounded, then switches the speaker off (the sound
// card is let go, so a child program can have it).
void speaker_wait_idle();

// Silences the speaker at once and drops the waiting tones.
void speaker_stop();

}  // namespace zenola::pc
