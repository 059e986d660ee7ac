#pragma once
// The bilinear sample rule of the whole-region engines, shared by every sampler whatever its
// buffer layout: 14-bit corner weights from the fractions, and transparent corners carrying no
// colour. Corners are in the order (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1).

#include <algorithm>
#include <cstdint>

class BilinearBlend {
  public:
    // The corners' opacities and the sample's fractions right and down of the first corner.
    BilinearBlend(const uint16_t (&opacity)[4], float fx, float fy) {
        const auto gx = static_cast<int32_t>(16384.0f - fx * 16384.0f);
        const auto gy = static_cast<int32_t>(16384.0f - fy * 16384.0f);
        const int64_t w0 = (int64_t{gx} * gy) >> 14;
        w_[0] = w0;
        w_[1] = gy - w0;
        w_[2] = gx - w0;
        w_[3] = 16384 - gx - gy + w0;
        for (int i = 0; i < 4; ++i) {
            a_[i] = opacity[i];
            opacitySum_ += a_[i] * w_[i];
        }
        plain_ = (a_[0] && a_[1] && a_[2] && a_[3]) || opacitySum_ == 0;
    }

    // One channel's sample from its four corner values.
    uint16_t channel(int64_t v0, int64_t v1, int64_t v2, int64_t v3) const {
        int64_t value;
        if (plain_) {
            value = (v0 * w_[0] + v1 * w_[1] + v2 * w_[2] + v3 * w_[3]) >> 14;
        } else {
            // Transparent neighbours carry no colour: weighted by their opacity as well.
            value = (v0 * a_[0] * w_[0] + v1 * a_[1] * w_[1] + v2 * a_[2] * w_[2] +
                     v3 * a_[3] * w_[3]) /
                    opacitySum_;
        }
        return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 0xFFFF));
    }

    uint16_t opacity() const {
        return static_cast<uint16_t>(std::clamp<int64_t>(opacitySum_ >> 14, 0, 0xFFFF));
    }

  private:
    int64_t w_[4];
    int64_t a_[4];
    int64_t opacitySum_ = 0;
    bool plain_ = false;
};
