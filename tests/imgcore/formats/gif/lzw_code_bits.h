#pragma once
// The test's own GIF code packer: codes of the given widths, least significant bit first.
#include <cstdint>
#include <utility>
#include <vector>

inline std::vector<uint8_t> packCodeBits(const std::vector<std::pair<int, int>>& codes) {
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int n = 0;
    for (const auto& [code, width] : codes) {
        bits |= static_cast<uint32_t>(code) << n;
        n += width;
        for (; n >= 8; n -= 8, bits >>= 8) out.push_back(static_cast<uint8_t>(bits));
    }
    if (n > 0) out.push_back(static_cast<uint8_t>(bits));
    return out;
}
