#pragma once
// The wind: along every row or column, a pixel clearly brighter than the next one (or more
// transparent than it) starts a streak of random length that fades from its colour into the
// pixels it covers.

#include <cstdint>

#include "filters/blurs/region_whole_engine.h"

// Where the streaks run.
enum WindDirection : int32_t { kWindUp = 0, kWindDown = 1, kWindLeft = 2, kWindRight = 3 };

class FilterWind : public RegionWholeEngine {
  public:
    int32_t direction = kWindLeft;
    int32_t strength = 16;  // 1..100: percent of half the longer side a streak may add

    using RegionWholeEngine::RegionWholeEngine;
    void renderRegion(const EffectRegion& region, EffectProgress& progress) override;
};

// The engine of the wind command: record directions 0 (from the left), 1, 2, 3 become 2, 0, 3,
// 1; other directions act as 0. Strength clamped to 1..100.
class FilterWindWithData : public FilterWind {
  public:
    FilterWindWithData(int32_t strength, int32_t direction);
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
    int32_t moduleKind() override { return 4; }
};

inline uint32_t windBrightness(uint32_t r, uint32_t g, uint32_t b) {
    return (76 * r + 151 * g + 29 * b) >> 8;
}
