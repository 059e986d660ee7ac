/*
 * Packs each palette colour with its index into one word, colour in the upper 24 bits, and keeps
 * the words sorted so that a binary search finds the index.
 */
#include "imgcore/core/exact_palette.h"

#include <algorithm>

namespace {

uint32_t colourKey(int red, int green, int blue) {
    return (static_cast<uint32_t>(red & 0xFF) << 16) | (static_cast<uint32_t>(green & 0xFF) << 8) |
           static_cast<uint32_t>(blue & 0xFF);
}

}  // namespace

void ExactPalette::build(const RGB32_t* entries, int count, int transparentIndex) {
    keys_.clear();
    // At most 256 entries, so that the index fits the low 8 bits.
    count = std::clamp(count, 0, 256);
    for (int i = 0; i < count; ++i) {
        if (i == transparentIndex && i > 0) continue;
        const RGB32_t& e = entries[i];
        keys_.push_back(colourKey(e.r, e.g, e.b) << 8 | static_cast<uint32_t>(i));
    }
    std::sort(keys_.begin(), keys_.end());
    // Sorting puts repeats of a colour side by side, lowest index first, and unique keeps the
    // first.
    keys_.erase(std::unique(keys_.begin(), keys_.end(),
                            [](uint32_t a, uint32_t b) { return a >> 8 == b >> 8; }),
                keys_.end());
}

int ExactPalette::indexOf(int red, int green, int blue) const {
    const uint32_t key = colourKey(red, green, blue);
    // key << 8 is the lowest word this colour can have, so the search stops at its entry whatever
    // the index.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key << 8);
    if (at == keys_.end() || *at >> 8 != key) return -1;
    return static_cast<int>(*at & 0xFF);
}
