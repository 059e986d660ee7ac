#pragma once
// A compositor for the arc gesture tests that keeps the coverage it was last given.

#include <cstdint>
#include <vector>

#include "tests/engine/pinsel/capture_test_support.h"

namespace JQ::Pinsel::fantest {

// Keeps a copy of the last coverage it is given.
class KeepCompose : public capturetest::LoggedCompose {
  public:
    IntPoint at;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> samples;
    using LoggedCompose::LoggedCompose;
    void apply(DocImageState* d, Engine& e, FBitmap* c, const BoundRect* r, int32_t a,
               int32_t b) override {
        LoggedCompose::apply(d, e, c, r, a, b);
        at = c->offset;
        width = c->width;
        height = c->height;
        samples.clear();
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) samples.push_back(c->getPixel({x, y}));
    }
    // The coverage at a layer pixel; 0 outside.
    uint16_t sample(int32_t x, int32_t y) const {
        x -= at.x;
        y -= at.y;
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return samples[static_cast<size_t>(y * width + x)];
    }
};

}  // namespace JQ::Pinsel::fantest
