#pragma once
// Brute-force references of the mask operations on small binary masks held as 0/1 grids.

#include <cstdint>
#include <vector>

namespace regionref {

struct Grid {
    int32_t w, h;
    std::vector<uint8_t> v;                   // row by row, 0 or 1
    uint8_t at(int32_t x, int32_t y) const {  // 0 outside
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : v[size_t(y * w + x)];
    }
    bool operator==(const Grid&) const = default;
};

// One step: the minimum (shrinking) or maximum (growing) of a pixel's four neighbours, the pixel
// itself not read, the outside counting as unselected.
inline Grid step(const Grid& g, bool shrink) {
    Grid out{g.w, g.h, std::vector<uint8_t>(g.v.size())};
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x) {
            const uint8_t n[4] = {g.at(x - 1, y), g.at(x + 1, y), g.at(x, y - 1), g.at(x, y + 1)};
            uint8_t r = n[0];
            for (uint8_t k : n) r = shrink ? (r & k) : (r | k);
            out.v[size_t(y * g.w + x)] = r;
        }
    return out;
}

inline Grid steps(Grid g, int32_t n, bool shrink) {
    for (int32_t i = 0; i < n; ++i) g = step(g, shrink);
    return g;
}

// Set pixels with an unset four-neighbour (the outside unset).
inline std::vector<std::pair<int32_t, int32_t>> outline4(const Grid& g) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < g.h; ++y)
        for (int32_t x = 0; x < g.w; ++x)
            if (g.at(x, y) &&
                (!g.at(x - 1, y) || !g.at(x + 1, y) || !g.at(x, y - 1) || !g.at(x, y + 1)))
                out.emplace_back(x, y);
    return out;
}

}  // namespace regionref
