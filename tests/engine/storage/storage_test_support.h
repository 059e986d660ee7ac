#pragma once
// Small planes and RGB layers filled from sample arrays, and their samples read back.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/multi/fbitmap_rgb.h"

namespace storagetest {

using Samples = std::vector<uint16_t>;  // row by row

inline std::unique_ptr<JQ::FBitmap> planeOf(int32_t w, int32_t h, const Samples& s,
                                            int32_t bits = 16) {
    std::unique_ptr<JQ::FBitmap> p(JQ::FBitmap::createPlane(w, h, 0, bits, nullptr));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) p->setPixel({x, y}, s[size_t(y * w + x)], false);
    return p;
}

inline Samples samplesOf(JQ::FBitmap& p) {
    Samples out;
    for (int32_t y = 0; y < p.height; ++y)
        for (int32_t x = 0; x < p.width; ++x) out.push_back(p.getPixel({x, y}));
    return out;
}

// An RGB layer of 16-bit planes; channels[c] holds channel c row by row.
inline std::unique_ptr<JQ::FBitmap> rgbOf(int32_t w, int32_t h,
                                          const std::vector<Samples>& channels) {
    auto rgb = std::make_unique<JQ::FBitmapRGB>(w, h, 0, 16, true);
    for (int32_t c = 0; c < 3; ++c) {
        JQ::FBitmap* p = rgb->plane(c);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                p->setPixel({x, y}, channels[size_t(c)][size_t(y * w + x)], false);
    }
    return rgb;
}

// A fixed pseudo-random sequence (the tests must not depend on the library's generator).
inline Samples noise(size_t n, uint32_t seed) {
    Samples out(n);
    for (auto& v : out) {
        seed = seed * 1664525u + 1013904223u;
        v = static_cast<uint16_t>(seed >> 16);
    }
    return out;
}

}  // namespace storagetest
