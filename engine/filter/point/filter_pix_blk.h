#pragma once
// The tile-wise filter driver and its per-pixel specialisation. FilterPixBlk walks the target
// tile by tile inside the masks, hands working copies of each tile to applyBlock and merges the
// result back by the merge kind it returns; FilterDot turns each tile into sample rows (a
// two-sample row for a tile whose inputs are all uniform) for applyPixels.

#include <cstdint>

#include "engine/pinsel/filter.h"

namespace JQ::Pinsel {

class FilterPixBlk : public Filter {
  public:
    FilterPixBlk() = default;
    explicit FilterPixBlk(ARCBase& archive) : Filter(archive) {}

    void apply(Engine& engine, std::span<FBitmap* const> runMasks, const BoundRect* area) override;
    // Changes the working tiles at p in place; returns the merge kind.
    virtual int32_t applyBlock(Engine&, IntPoint /*p*/, TileList& /*colour*/,
                               PixBlk16& /*transparency*/, PixBlk16& /*mask*/) {
        return mergeNothing;
    }
    virtual bool acceptsUniform() { return true; }
};

class FilterDot : public FilterPixBlk {
  public:
    FilterDot() = default;
    explicit FilterDot(ARCBase& archive) : FilterPixBlk(archive) {}

    int32_t applyBlock(Engine& engine, IntPoint p, TileList& colour, PixBlk16& transparency,
                       PixBlk16& mask) override;
    // The per-pixel kernel over width x height samples per plane (byteLength = their bytes).
    virtual int32_t applyPixels(Engine&, int32_t /*width*/, int32_t /*height*/,
                                int32_t /*byteLength*/, IntPoint /*p*/, int32_t /*planeCount*/,
                                uint16_t* const* /*planes*/, uint16_t* /*transparency*/,
                                uint16_t* /*mask*/) {
        return mergeNothing;
    }
};

// The 16-bit product of two samples, exact at the ends: scale(65535, 65535) = 65535.
inline uint16_t scaleSample(uint32_t a, uint32_t b) {
    const uint32_t f = (a * b) >> 16;
    return static_cast<uint16_t>(f + (f >> 15));
}

// Clamps a wide intermediate into the sample range.
inline uint16_t clampSample(int64_t v) {
    return static_cast<uint16_t>(v < 0 ? 0 : v > 65535 ? 65535 : v);
}

}  // namespace JQ::Pinsel
