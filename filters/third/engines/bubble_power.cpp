/*
 * Raises 16 floats to one integer power, four at a time, with each lane stopping on its own.
 */
#include "filters/third/engines/bubble_power.h"

#include <cstring>

namespace {

using BubblePowerQuad = float __attribute__((vector_size(16)));
using BubblePowerMask = int32_t __attribute__((vector_size(16)));
constexpr size_t kBubblePowerQuads = kBubblePowerLanes / 4;

}  // namespace

void bubblePowerLanes(const BubblePowerLanes& s, int32_t e, BubblePowerLanes& p) {
    BubblePowerQuad base[kBubblePowerQuads];
    BubblePowerQuad product[kBubblePowerQuads];
    // Copying avoids relying on the array having vector alignment.
    std::memcpy(base, s.data(), sizeof base);
    for (auto& q : product) q = BubblePowerQuad{1.0f, 1.0f, 1.0f, 1.0f};
    const BubblePowerQuad floor{1e-8f, 1e-8f, 1e-8f, 1e-8f};
    for (int32_t k = 0; k < e; ++k) {
        // A lane multiplies while its product has not yet fallen below the floor.
        BubblePowerMask live{};
        for (size_t q = 0; q < kBubblePowerQuads; ++q) {
            const BubblePowerMask on = product[q] >= floor;
            // The choice is made per lane: 0.001 goes to about 1e-9 after three steps and is then
            // frozen there.
            product[q] = on ? product[q] * base[q] : product[q];
            live |= on;
        }
        // Once no lane has multiplied, later rounds would change nothing. An exponent of 0 or less
        // skips the loop and gives 1.
        if ((live[0] | live[1] | live[2] | live[3]) == 0) break;
    }
    std::memcpy(p.data(), product, sizeof product);
}
