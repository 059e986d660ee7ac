#pragma once
// The wrinkles engine: the region as a flat sheet in 3D, two triangles subdivided with random
// midpoint displacement seeded from the vertices themselves, each leaf shaded by a fixed light,
// projected back in perspective and texture-mapped with the image.

#include <array>
#include <cstdint>
#include <functional>

#include "filters/engines/effect_region.h"

struct WrinklesParams {
    int32_t level = 8;      // 1 .. 9
    int32_t strength = 30;  // 1 .. 200
    bool smooth = false;    // bilinear texture sampling
    int64_t variant = 0;    // type - 1
};

struct WrinkleVertex {
    float x = 0, y = 0, z = 0;  // y is the height
    float u = 0, v = 0;         // texture position in the region
};

// The subdivision depth for a region (at most level).
int32_t wrinkleDepth(int32_t level, int32_t width, int32_t height);
// The seeded random value of a vertex: the generator seeded from its coordinates and the
// variant, six numbers dropped, the seventh.
int32_t wrinkleRandom(const WrinkleVertex& p, int64_t variant);
// The unit light direction.
std::array<float, 3> wrinkleLight();
// The brightness offset of a leaf: (shade - 0.75) * 32768.
int32_t wrinkleShade(const WrinkleVertex& a, const WrinkleVertex& b, const WrinkleVertex& c);

// One run on plain buffers; step is called after every leavesPerStep leaves.
class WrinklesRender {
  public:
    WrinklesRender(const WrinklesParams& params, const EffectRegion& planes,
                   std::function<void()> step);
    int32_t depth() const { return depth_; }
    int64_t leafCount() const { return int64_t{2} << (2 * depth_); }
    int64_t leavesPerStep() const { return std::max<int64_t>(leafCount() / 100, 1); }
    int64_t leavesDrawn() const { return leaves_; }
    void run();
    // Scan-converts one leaf; public for tests of the projection and sampling.
    void drawLeaf(const WrinkleVertex& a, const WrinkleVertex& b, const WrinkleVertex& c);

  private:
    void subdivide(int32_t d, const WrinkleVertex& a, const WrinkleVertex& b,
                   const WrinkleVertex& c);
    WrinkleVertex midpoint(const WrinkleVertex& a, const WrinkleVertex& b) const;
    void writePixel(int64_t x, int64_t y, double u, double v, int32_t beta);

    WrinklesParams params_;
    EffectRegion planes_;
    std::function<void()> step_;
    int32_t depth_ = 0;
    float heightFactor_ = 0;
    int64_t leaves_ = 0;
};

class FilterWrinklesWithData : public JQ::Pinsel::FilterBuffAll {
  public:
    explicit FilterWrinklesWithData(const WrinklesParams& params) : params_(params) {}
    const char* displayName() override { return "しわ"; }
    // The bilinear reads may touch one pixel beyond the region.
    void margins(JQ::Pinsel::FilterMargins& m) override;
    bool processRows(JQ::Pinsel::Engine& engine, const ::BoundRect& work,
                     const JQ::Pinsel::FilterRows& rows) override;
    const WrinklesParams& params() const { return params_; }

  private:
    WrinklesParams params_;
};
