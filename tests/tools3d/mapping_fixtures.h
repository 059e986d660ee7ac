#pragma once
// Small pictures and settings for the 3D mapping tests, written here so expected values never
// come from the renderer.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "tools3d/scene/tool3d_mapping_data.h"

namespace mapping_test {

// A picture whose pixel (x, y) is colour(x, y) = {r, g, b, a}.
template <typename F>
TexturePicture makePicture(int32_t w, int32_t h, F colour) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const auto c = colour(x, y);
            for (size_t k = 0; k < 4; ++k)
                p[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 +
                  k] = c[k];
        }
    return std::make_shared<const std::vector<uint8_t>>(std::move(p));
}

inline TexturePicture plainPicture(int32_t w, int32_t h) {
    return makePicture(w, h, [](int32_t, int32_t) { return std::array<uint8_t, 4>{9, 9, 9, 255}; });
}

}  // namespace mapping_test
