#pragma once
// The whole work area of an effect engine as planar 16-bit buffers addressed from its top-left
// corner: the source as the layer was, the result planes the engine writes (they start as a copy
// of the source), the selection coverage, and where the corner lies in the image.

#include <cstdint>
#include <span>

#include "engine/filter/buffered/filter_buff.h"
#include "engine/pinsel/engine.h"

struct EffectRegion {
    int32_t width = 0, height = 0;
    int64_t stride = 0;
    int32_t left = 0, top = 0;  // image coordinates of the corner
    std::span<const uint16_t* const> source;
    const uint16_t* sourceOpacity = nullptr;
    const uint16_t* mask = nullptr;  // 0 not selected .. 0xFFFF fully selected
    std::span<uint16_t* const> result;
    uint16_t* resultOpacity = nullptr;

    int32_t channelCount() const { return static_cast<int32_t>(source.size()); }
    int64_t at(int64_t x, int64_t y) const { return y * stride + x; }
    bool inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Progress of an engine's run; the default reports nowhere.
class EffectProgress {
  public:
    virtual ~EffectProgress() = default;
    virtual void begin(int64_t /*total*/) {}
    virtual void step(int64_t /*count*/ = 1) {}
    virtual void end() {}
};

// The region of a whole-region call of the buffered driver: the rows handed over at the work
// rectangle's corner.
EffectRegion effectRegionOf(const ::BoundRect& work, const JQ::Pinsel::FilterRows& rows);

// Marks every buffer tile under rows top .. bottom (relative to the work rectangle) as changed,
// so the driver writes them back; whole-region mode only.
void markRegionRows(JQ::Pinsel::FilterBuff& filter, const ::BoundRect& work,
                    const JQ::Pinsel::FilterRows& rows, int32_t top, int32_t bottom);
