/*
 * Maps each sample to a step number and spreads the steps evenly over the full 16-bit range.
 */
#include "filters/engines/filter_posterize.h"

FilterPosterize::FilterPosterize(int32_t levels)
    : levels_(levels <= 2 ? 2 : (levels > 254 ? 255 : levels)),
      quantum_(65536.0f / static_cast<float>(levels_)) {}

uint16_t FilterPosterize::level(uint16_t value) const {
    // Dividing 65536 rather than 65535 into steps keeps k at most levels_ - 1. With 4 levels,
    // 40000 / 16384 gives k = 2 and the result 43690.
    const auto k = static_cast<uint32_t>(static_cast<float>(value) / quantum_);
    return static_cast<uint16_t>(k * 65535u / static_cast<uint32_t>(levels_ - 1));
}

void FilterPosterize::processBlock(const FilterBlock& block) const {
    for (size_t p = 0; p < block.planes.size(); ++p)
        for (int32_t y = 0; y < block.lines; ++y)
            for (int32_t x = 0; x < block.width; ++x) {
                uint16_t& v = block.at(p, x, y);
                v = level(v);
            }
}
