#pragma once
// The zoom blur: every pixel outside a clear disc around the centre is averaged along the line
// to the centre (radial), along a spiral (twist) or along an arc about the centre (spin). Even
// rings are computed fully; odd rings mostly interpolate their two neighbours on the even rings.

#include <cstdint>
#include <vector>

#include "filters/blurs/region_whole_engine.h"

enum DashMode : int32_t { kDashRadial = 0, kDashSpin = 1, kDashTwist = 2 };

class FilterDash : public RegionWholeEngine {
  public:
    int32_t mode = kDashRadial;
    int32_t precision = 1;  // 0 a quarter, 1 half, 2 all of the samples
    int32_t strength = 100;
    int32_t clearRate = 35;
    int32_t angle = 20;

    using RegionWholeEngine::RegionWholeEngine;
    void renderRegion(const EffectRegion& region, EffectProgress& progress) override;

  private:
    struct Geometry;
    void pixel(const EffectRegion& r, const Geometry& g, int32_t px, int32_t py, int32_t pass);
    void fullPixel(const EffectRegion& r, const Geometry& g, int32_t px, int32_t py, float dist);
    bool interpolate(const EffectRegion& r, const Geometry& g, int32_t px, int32_t py,
                     int32_t pass);
    std::vector<uint64_t> sums_;
};

// The engine of the zoom command from the record's strength, clear rate, precision, kind and
// angle. A precision outside 0..2 acts as 1, a kind outside 0..1 as 0.
class FilterDashWithData : public FilterDash {
  public:
    FilterDashWithData(int32_t strength, int32_t clearRate, int32_t precision, int32_t kind,
                       int32_t angle);
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
};
