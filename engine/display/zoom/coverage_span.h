#pragma once
// Single-plane pieces of the zoomed coverage: the gathered source plane, the passes that bring
// one of its rows to target columns without blending, and the outline of an enlarged block.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/display/zoom/scale_map.h"

namespace JQ {

class FBFreeBlk;

// Source tiles of a window placed side by side in one plane; reads outside give 0.
class CoverageSpan {
  public:
    // Tiles firstTileX .. lastTileX across and firstTileY .. lastTileY down, all samples 0.
    void reset(int32_t firstTileX, int32_t firstTileY, int32_t lastTileX, int32_t lastTileY);
    void placeTile(int32_t tileX, int32_t tileY, const PixBlk16& tile);
    uint16_t at(int32_t sourceX, int32_t sourceY) const;
    // Source row y over source columns originX() .. originX() + width() - 1.
    std::span<const uint16_t> row(int32_t sourceY) const;
    int32_t originX() const { return originX_; }
    int32_t width() const { return width_; }

  private:
    std::vector<uint16_t> samples_;
    std::vector<uint16_t> zeroRow_;
    int32_t originX_ = 0, originY_ = 0, width_ = 0, height_ = 0;
};

// The source pixels one target column or row takes along an axis: first .. last, none when
// first > last. Reducing, a pixel half covered (fraction 8) counts for the target pixel in
// which it is the first, not the last; enlarging, the one pixel under the target pixel.
struct CoveredRange {
    int32_t first = 1, last = 0;
};
CoveredRange coveredAny(const std::vector<ScaleMapEntry>& map, int32_t target, int32_t targetLength,
                        bool reducing);
// The one source pixel a target pixel takes: the first covered one, or the pixel under it.
int32_t nearestSource(const std::vector<ScaleMapEntry>& map, int32_t target, bool reducing);

// count target samples from target column firstColumn: 0xFFFF where any pixel taken from row
// (source columns from rowOrigin) is not 0, else 0.
void columnPassAny(const FBFreeBlk& engine, int32_t firstColumn, int32_t count,
                   std::span<const uint16_t> row, int32_t rowOrigin, uint16_t* out);
// The same, each target sample copying its nearest source sample.
void columnPassNearest(const FBFreeBlk& engine, int32_t firstColumn, int32_t count,
                       std::span<const uint16_t> row, int32_t rowOrigin, uint16_t* out);

constexpr int32_t kOutlineBlockSide = 66;
// out(x, y) = 0xFFFF where the 66 x 66 block's sample at (x + 1, y + 1) is set and one of its
// four neighbours is 0, else 0; compacted.
void outlineTile(PixBlk16& out, std::span<const uint16_t> block);

}  // namespace JQ
