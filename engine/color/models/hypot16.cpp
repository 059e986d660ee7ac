#include "engine/color/models/hypot16.h"

#include <array>
#include <cmath>

namespace JQ {

namespace {

constexpr int kRootEntries = 8192;

// Entry i = sqrt(i / 8191) on the 65535 scale, built on first use.
const std::array<uint16_t, kRootEntries>& rootTable() {
    static const std::array<uint16_t, kRootEntries> table = [] {
        std::array<uint16_t, kRootEntries> t{};
        for (int i = 0; i < kRootEntries; ++i)
            t[i] = static_cast<uint16_t>(std::sqrt(i / 8191.0) * 65535.0);
        return t;
    }();
    return table;
}

uint32_t magnitude(int32_t v) {
    return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

}  // namespace

uint16_t hypot16(int32_t a, int32_t b) {
    // Absolute values taken as 16-bit numbers, as the original's word arithmetic did.
    const uint32_t x = static_cast<uint16_t>(magnitude(a));
    const uint32_t y = static_cast<uint16_t>(magnitude(b));
    const uint32_t e = ((x * x) >> 16) + ((y * y) >> 16);
    if (e > 65535) return 65535;
    return rootTable()[e >> 3];
}

}  // namespace JQ
