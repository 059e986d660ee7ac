#pragma once
// The engine-wide pseudo-random generator (0..32767): it continues the start-up generator's
// sequence after the noise tables took theirs, and tests seed it for repeatable strokes.

#include <cstdint>

namespace JQ::Pinsel {

int32_t nextRandom();
// Restarts the sequence from a seed (the state the generator's step starts from).
void seedRandom(uint32_t seed);

}  // namespace JQ::Pinsel
