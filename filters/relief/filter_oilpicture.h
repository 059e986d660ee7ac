#pragma once
// The oil painting: random pixels of the source stamped as small dabs of their colour with a
// darker shadow side, in random shapes around them.

#include <cstdint>

#include "filters/blurs/region_whole_engine.h"

class FilterOilpicture : public RegionWholeEngine {
  public:
    static constexpr int32_t kShadow = 2560;  // how much darker a dab's shadow side is
    int32_t spread = 7;                       // dabs per sample and their scatter
    int32_t variant = 0;                      // stored with the record; no part in the result

    FilterOilpicture() : RegionWholeEngine("油絵") {}
    // Layers without three colour channels are left unchanged.
    void renderRegion(const EffectRegion& region, EffectProgress& progress) override;
};

// The engine of the oil-painting command: touch clamped to 1..10, spread touch + 2.
class FilterOilpictureWithData : public FilterOilpicture {
  public:
    FilterOilpictureWithData(int32_t touch, int32_t variant);
    int32_t moduleKind() override { return 4; }
};
