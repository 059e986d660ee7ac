#pragma once
// The camera-shake blur: every pixel mixed with the two pixels a fixed distance either side of
// it along one direction, weighted by their opacity and by a centre and a side weight.

#include <cstdint>

#include "filters/blurs/region_whole_engine.h"

// The offset of the first side pixel; the second lies opposite.
struct HandBlurOffset {
    int32_t distance = 1;
    int32_t dx = 0, dy = 0;
};

class FilterHandBlur : public RegionWholeEngine {
  public:
    int32_t direction = 45;       // degrees 0..359
    int32_t distanceFactor = 99;  // per mille of the area's longer side
    int32_t centreFactor = 5;     // centre weight in tens of percent

    using RegionWholeEngine::RegionWholeEngine;

    // The distance (at least 1) and the offsets for an area of w x h; an offset that truncates
    // to 0 from a real value that is not 0 becomes 1 of that sign.
    static HandBlurOffset offsetFor(int32_t direction, int32_t distanceFactor, int32_t w,
                                    int32_t h);
    void renderRegion(const EffectRegion& region, EffectProgress& progress) override;
};

// The engine of the camera-shake command, from the record's angle, width and strength.
class FilterBlurWithData : public FilterHandBlur {
  public:
    FilterBlurWithData(int32_t angle, int32_t width, int32_t strength);
};
