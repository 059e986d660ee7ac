#pragma once
// The motion blur: an exponential moving average along lines in the blur direction, one history
// entry per line position; lines advance a row (or column) at a time and drift sideways by a
// fractional slope.

#include <cstdint>

#include "filters/blurs/region_whole_engine.h"

class FilterMotionBlur : public RegionWholeEngine {
  public:
    float angle = 90.0f;   // degrees 0..359
    float k = 0.02f;       // share of the new pixel in the average
    int32_t kFixed = 327;  // k on the scale 16384

    using RegionWholeEngine::RegionWholeEngine;
    void renderRegion(const EffectRegion& region, EffectProgress& progress) override;
};

// The engine of the motion-blur command from the record's strength and direction.
class FilterMotionBlurWithData : public FilterMotionBlur {
  public:
    FilterMotionBlurWithData(int32_t strength, int32_t direction);
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
};
