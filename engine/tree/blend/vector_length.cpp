/*
 * Measures a two-component vector by squaring both parts in 16-bit fixed point and looking up the
 * root in a table built on first use.
 */
#include "engine/tree/blend/vector_length.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/bitmap/tiles/tile_arith.h"

namespace JQ::blend {

namespace {

constexpr int kRootEntries = 8192;

const std::array<uint16_t, kRootEntries>& rootTable() {
    static const std::array<uint16_t, kRootEntries> table = [] {
        std::array<uint16_t, kRootEntries> t{};
        for (int i = 0; i < kRootEntries; ++i)
            t[i] = static_cast<uint16_t>(std::sqrt(i / 8191.0) * 65535.0);
        return t;
    }();
    return table;
}

}  // namespace

int hypot16(int a, int b) {
    const uint32_t x = static_cast<uint32_t>(std::abs(a)) & 0xFFFF;
    const uint32_t y = static_cast<uint32_t>(std::abs(b)) & 0xFFFF;
    // For 30000 and 40000 the squares are 13732 and 24414; their sum 38146 picks entry 4768, about
    // 50000. The largest sum let through, 65535, picks the last entry, 8191.
    const uint32_t sum = uint32_t{mul16(x, x)} + mul16(y, y);
    if (sum > 65535) return 65535;
    return rootTable()[sum >> 3];
}

}  // namespace JQ::blend
