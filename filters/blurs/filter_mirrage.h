#pragma once
// The mirage: each pixel averaged with up to nine echoes displaced along one direction, nearer
// echoes weighing more; a condition keeps only results that are brighter or darker.

#include <array>
#include <cstdint>

#include "filters/blurs/region_whole_engine.h"

// When a new colour replaces a pixel.
enum MirrageWriteMode : int32_t {
    kMirrageWhenBrighter = 0,
    kMirrageWhenDarker = 1,
    kMirrageAlways = 2,
};

class FilterMirrage : public RegionWholeEngine {
  public:
    int32_t direction = 45;  // degrees 0..359
    int32_t width = 30;      // percent of the area's longer side
    int32_t weightStep = 5;  // 10 - density
    int32_t count = 5;       // echoes 1..9
    int32_t writeMode = kMirrageAlways;

    using RegionWholeEngine::RegionWholeEngine;

    // Echo weights count, count - 1, ..., 1 (zeros after), and the pixel's own weight.
    std::array<int32_t, 10> echoWeights() const;
    int32_t centreWeight() const;
    void renderRegion(const EffectRegion& region, EffectProgress& progress) override;
};

// The engine of the mirage command: angle, width, density, count, condition of the record.
class FilterMirrageWithData : public FilterMirrage {
  public:
    FilterMirrageWithData(int32_t angle, int32_t width, int32_t density, int32_t count,
                          int32_t condition);
    // Laid over the whole layer; the selection only masks what is written back.
    bool clipToSelection() override { return false; }
    int32_t moduleKind() override { return 4; }
};

// Brightness of an RGB colour on the 16-bit scale.
inline uint32_t mirrageBrightness(uint32_t r, uint32_t g, uint32_t b) {
    return (76 * r + 151 * g + 29 * b) / 256;
}
