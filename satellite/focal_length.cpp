/*
 * Widens the single operands to extended precision before the arithmetic, so that products,
 * differences and quotients are not rounded to single on the way.
 */
#include "satellite/focal_length.h"

namespace zenola::satellite {

Extended focal_length_of(Single diameter, Single depth) {
    return (Extended(diameter) * Extended(diameter)) / (Extended(depth) * 16);
}

Extended fd_ratio_of(Single focal_length, Single diameter) { return Extended(focal_length) / Extended(diameter); }

Extended centring_spaces_of(Single description_length) { return (80 - Extended(description_length)) / 2; }

}  // namespace zenola::satellite
