#pragma once
// The whole region of a whole-region effect engine as planar 16-bit buffers: pixel (x, y) of the
// work rectangle is at x + y * stride of every plane. Engines read the source planes and paint
// into the result planes, which start as the layer's values.

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/filter/buffered/filter_buff.h"
#include "engine/pinsel/engine.h"

struct RegionPlanes {
    int32_t width = 0, height = 0;
    int64_t stride = 0;
    std::span<const uint16_t* const> source;
    const uint16_t* sourceOpacity = nullptr;
    std::span<uint16_t* const> result;
    uint16_t* resultOpacity = nullptr;
    const uint16_t* coverage = nullptr;

    int32_t channelCount() const { return static_cast<int32_t>(source.size()); }
    bool inside(int64_t x, int64_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    size_t index(int64_t x, int64_t y) const { return static_cast<size_t>(y * stride + x); }
};

// The region of a whole-region call: the rows handed over at the work rectangle's corner.
RegionPlanes regionPlanesOf(const ::BoundRect& work, const JQ::Pinsel::FilterRows& rows);

// Marks every buffer tile under rows top .. bottom (relative to the work rectangle) as changed,
// so the driver writes them back; whole-region mode only.
void markRegionRows(JQ::Pinsel::FilterBuff& filter, const ::BoundRect& work,
                    const JQ::Pinsel::FilterRows& rows, int32_t top, int32_t bottom);
