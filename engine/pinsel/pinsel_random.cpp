#include "engine/pinsel/pinsel_random.h"

#include "engine/bitmap/runtime/jq_global.h"

namespace JQ::Pinsel {

namespace {
// Same step as the start-up generator; state after its 1024 + 1023 noise-table draws.
constexpr uint32_t kStartupDraws = 1024 + 1023;

uint32_t randomAfterStartup() {
    uint32_t state = 1;
    for (uint32_t i = 0; i < kStartupDraws; ++i) state = state * 214013u + 2531011u;
    return state;
}

uint32_t randomState = randomAfterStartup();
}  // namespace

int32_t nextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<int32_t>((randomState >> 16) & 0x7FFF);
}

void seedRandom(uint32_t seed) {
    randomState = seed;
}

}  // namespace JQ::Pinsel
