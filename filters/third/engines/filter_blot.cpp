/*
 * Replaces the picture with smooth square blocks blended from their corner colours, letting a
 * local mean take over where the blend is too bright. setParams fixes the block size and the
 * brightness factor, getMargins derives the band height and margins from the size, and processBand
 * then fills one row of blocks per band. Reads come from the source planes and writes go to the
 * destination, so finished pixels do not affect later ones.
 */
#include "filters/third/engines/filter_blot.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "filters/third/base/sample_bilinear.h"

void FilterBlot::setParams(int32_t size, int32_t threshold) {
    // The size is both a divisor and the step of the block loop, which would not end with 0.
    size_ = std::max(size, 1);
    threshold_ = threshold;
    thresholdFactor_ = static_cast<float>(threshold) * 0.4f;
}

void FilterBlot::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                            int32_t& bandRows, int32_t&) {
    // The local mean reaches two pixels around the pixel: margins of 2 keep it in the buffers.
    // A block taller than the layer reads no further than its last row: the margin and the band
    // stop there, so a huge size allocates no huge buffers.
    const int32_t reach = std::min(size_, target ? std::max(1, target->height) : kMaxReach);
    top = 2;
    left = 2;
    right = 2;
    bottom = reach + 3;
    bandRows = reach;
}

bool FilterBlot::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    if (band.channels < 3) return true;
    const int32_t w = std::abs(band.area.right - band.area.left) + 1;
    const int32_t h = std::abs(band.area.bottom - band.area.top) + 1;
    const int64_t stride = band.stride;
    const int64_t lowerRow = std::min(size_, h - 1);
    const auto lum = [](const auto& c) {
        return (76 * int64_t{c[0]} + 151 * int64_t{c[1]} + 29 * int64_t{c[2]}) >> 8;
    };
    constexpr int32_t kMeanPoints[9][2] = {{0, 0},   {-2, 0}, {2, 0},  {0, -2}, {0, 2},
                                           {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int64_t x0 = 0; x0 < w; x0 += size_) {
        std::array<std::array<uint16_t, 4>, 4> corner{};
        // Corners past the right edge fall back to the last column, while the weights still divide
        // by the full size: with w 100 and size 32, the last block runs from 96 to 99 and column
        // 99 gets a weight of 3/32.
        const int64_t columns[2] = {std::min<int64_t>(x0, w - 1),
                                    std::min<int64_t>(x0 + size_, w - 1)};
        const int64_t rows[2] = {0, lowerRow};
        for (int k = 0; k < 4; ++k) {
            const int64_t at = rows[k / 2] * stride + columns[k % 2];
            for (size_t c = 0; c < 3; ++c) corner[static_cast<size_t>(k)][c] = band.src[c][at];
            // The opacity travels as the fourth value of each corner, so the blend can weight the
            // colours by it.
            corner[static_cast<size_t>(k)][3] = band.srcOpacity[at];
        }
        const std::array<const uint16_t*, 4> corners{corner[0].data(), corner[1].data(),
                                                     corner[2].data(), corner[3].data()};
        const int64_t x1 = std::min<int64_t>(x0 + size_, w);
        const int64_t bandRows = std::min<int64_t>(band.rows, size_);
        for (int64_t i = 0; i < bandRows; ++i) {
            // The fraction stays below 1. The next block starts at 0 on the same corner column, so
            // neighbouring blocks meet without a step.
            const float fy = static_cast<float>(i) / static_cast<float>(size_);
            for (int64_t j = x0; j < x1; ++j) {
                uint16_t c[4];
                blendBilinear(corners, 1, 3, static_cast<float>(j - x0) / static_cast<float>(size_),
                              fy, c);
                std::array<int64_t, 3> mean{};
                for (const auto& p : kMeanPoints) {
                    const int64_t at = (i + p[1]) * stride + j + p[0];
                    for (size_t k = 0; k < 3; ++k) mean[k] += band.src[k][at];
                }
                for (auto& m : mean) m /= 9;
                const int64_t at = i * stride + j;
                // With the default threshold 5 the factor is 2. For greys, a mean of 10000 and a
                // blend of 25000 give 20000 < 25000, so the pixel becomes 2500 + 9000 = 11500; a
                // blend of 15000 would be kept as it is.
                if (static_cast<float>(lum(mean)) * thresholdFactor_ < static_cast<float>(lum(c))) {
                    for (size_t k = 0; k < 3; ++k)
                        band.dst[k][at] = static_cast<uint16_t>(0.1f * static_cast<float>(c[k]) +
                                                                0.9f * static_cast<float>(mean[k]));
                } else {
                    for (size_t k = 0; k < 3; ++k) band.dst[k][at] = c[k];
                }
            }
        }
    }
    return true;
}
