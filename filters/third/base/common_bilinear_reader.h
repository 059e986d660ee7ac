#pragma once
// The whole-region engine's bilinear sample (FilterCommonFunction::getPixBilinear) for loops that
// sample every pixel: the plane pointers, the work rectangle and the limits are read once, the
// four corners are fetched straight from the buffers when they lie inside the rectangle. Same
// clamping, weights, rounding and results as getPixBilinear.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "filters/engines/bilinear_blend.h"
#include "filters/engines/filter_common_function.h"

class CommonBilinearReader {
  public:
    // Takes the engine's buffers, rectangle and limits as they are now (set sampleWidth and
    // sampleHeight first); the engine's buffers must outlive the reader.
    explicit CommonBilinearReader(const FilterCommonFunction& engine);

    // The sample's opacity; its channelCount values go into colour. Four transparent
    // neighbours give 0 and leave colour untouched, as getPixBilinear does.
    uint16_t sample(float x, float y, uint16_t* colour) const {
        if (!(x >= 0)) x = 0;
        if (!(x < xLimit_)) x = xLast_;
        if (!(y >= 0)) y = 0;
        if (!(y < yLimit_)) y = yLast_;
        const auto ix = static_cast<int32_t>(x);
        const auto iy = static_cast<int32_t>(y);
        const int32_t sx = ix + 1 == sampleWidth_ ? 0 : 1;
        const int32_t sy = iy + 1 == sampleHeight_ ? 0 : 1;
        if (valid_ && ix >= left_ && ix + sx <= right_ && iy >= top_ && iy + sy <= bottom_) {
            // All four inside: straight from the buffers.
            const int64_t at = int64_t{iy} * stride_ + ix + offset_;
            const int64_t down = sy * stride_;
            const std::array<int64_t, 4> corners{at, at + sx, at + down, at + down + sx};
            return blend<true>(corners, {}, x - static_cast<float>(ix), y - static_cast<float>(iy),
                               colour);
        }
        const int32_t cx[4] = {ix, ix + sx, ix, ix + sx};
        const int32_t cy[4] = {iy, iy, iy + sy, iy + sy};
        std::array<int64_t, 4> corners{};
        std::array<bool, 4> in{};
        for (size_t i = 0; i < 4; ++i) {
            in[i] = inside(cx[i], cy[i]);
            corners[i] = in[i] ? int64_t{cy[i]} * stride_ + cx[i] + offset_ : 0;
        }
        return blend<false>(corners, in, x - static_cast<float>(ix), y - static_cast<float>(iy),
                            colour);
    }

    // The values sample writes (channelCount, at least 0).
    size_t channels() const { return planes_.size(); }

  private:
    // The four corners' buffer indices (read only where in, or all), the fractions to the right and
    // down.
    template <bool kAllInside>
    uint16_t blend(const std::array<int64_t, 4>& at, const std::array<bool, 4>& in, float fx,
                   float fy, uint16_t* colour) const {
        uint16_t a[4];
        for (size_t i = 0; i < 4; ++i) a[i] = kAllInside || in[i] ? opacity_[at[i]] : 0;
        if (a[0] == 0 && a[1] == 0 && a[2] == 0 && a[3] == 0) return 0;
        const BilinearBlend blend(a, fx, fy);
        for (size_t c = 0; c < planes_.size(); ++c) {
            const uint16_t* plane = planes_[c];
            int64_t v[4];
            for (size_t i = 0; i < 4; ++i) v[i] = kAllInside || in[i] ? plane[at[i]] : 0;
            colour[c] = blend.channel(v[0], v[1], v[2], v[3]);
        }
        return blend.opacity();
    }

    bool inside(int32_t x, int32_t y) const {
        return valid_ && x >= left_ && x <= right_ && y >= top_ && y <= bottom_;
    }

    std::vector<const uint16_t*> planes_;
    const uint16_t* opacity_ = nullptr;
    int64_t stride_ = 0;
    int64_t offset_ = 0;  // buffer index of image point (x, y): y * stride_ + x + offset_
    bool valid_ = false;
    int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int32_t sampleWidth_ = 0, sampleHeight_ = 0;
    float xLimit_ = 0, xLast_ = 0, yLimit_ = 0, yLast_ = 0;
};
