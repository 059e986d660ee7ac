#pragma once
// The polar coordinates engine: mode 0 wraps the picture around the area's centre (columns become
// directions counter-clockwise from straight up, rows distances), mode 1 unwraps it. Every output
// pixel is a bilinear sample of the source; areas one pixel wide or high count their divisors as 1.

#include <cstdint>

#include "filters/engines/filter_common_function.h"
#include "filters/third/base/effect_engine.h"

// Where output pixel (column j, row i) of a w x h area samples from, in area coordinates.
struct PolarPoint {
    float x;
    float y;
};
PolarPoint polarSourcePoint(int32_t mode, int32_t w, int32_t h, int32_t j, int32_t i);

class FilterKyokuZahyo : public EffectEngineHooks<FilterCommonFunction> {
  public:
    static constexpr int32_t kToPolar = 0;
    static constexpr int32_t kFromPolar = 1;

    FilterKyokuZahyo() : EffectEngineHooks<FilterCommonFunction>("極座標") {}
    // Every mode but 1 acts as 0.
    int32_t mode = kToPolar;

    int32_t channelLayouts() override { return kThreeChannels; }
    void render(JQ::Pinsel::Engine& engine, const BoundRect& work) override;
};

class FilterKyokuZahyoWithData : public FilterKyokuZahyo {};
