#pragma once
// The zoom engine: resamples a bitmap's tree into 64 x 64 target tiles (three 16-bit colour
// tiles and an alpha tile) at a scale, by plain copy, whole-factor reduction, whole-factor
// enlargement or the general box / subsample / interpolate passes in sixteenths of a pixel.
// One operation at a time, on the caller's thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/zoom/interpolation_rows.h"
#include "engine/display/zoom/scale_map.h"

namespace JQ {

class FBitmap;
class FBitmapRoot;
class PixBlk1;

struct TileSlot {
    enum Kind : int32_t { Empty = 0, AlphaUniform = 1, AlphaVaries = 2 };
    int32_t kind = Empty;
    int32_t tileX = 0;
    int32_t tileY = 0;
    uint16_t alpha = 0;  // the uniform alpha of an AlphaUniform tile
};

// Box reduction along one axis: covered length = (inner + 1) x 16 - frac0 + frac1 sixteenths.
struct ColumnReduceStep {
    int32_t frac0 = 0, frac1 = 0;
    int32_t inner = -1;      // whole pixels between first and last; -1 past the target
    int32_t reciprocal = 0;  // 4096 / covered length
    int32_t advance = 0;     // samples to move in an interleaved row
};
struct RowReduceStep {
    int32_t frac0 = 0, frac1 = 0;
    int32_t inner = -1;
    int32_t reciprocal = 0;
    int32_t advance = 0;  // samples to move in a span plane
};
// Enlargement: the blend for this position and the move to the next target pixel's source.
struct ColumnEnlargeStep {
    ColumnBlendFn interpolateAlpha = nullptr;
    ColumnBlendFn interpolatePlain = nullptr;
    int32_t advance = 0;
};
struct RowEnlargeStep {
    RowBlendFn interpolateAlpha = nullptr;
    RowBlendFn interpolatePlain = nullptr;
    int32_t advance = 0;
};

// Renders one full-resolution source tile at a tile origin.
using SourceTileRenderer = std::function<void(IntPoint origin, RgbTiles& colour, PixBlk16& alpha)>;

// Reduces n x n colour tiles (row by row) by n into out, weighted by the alphas when given.
void reduceRgbFrom(RgbTiles& out, int32_t n, const RgbTiles* const* tiles,
                   const PixBlk16* const* alphas, bool subsample);

class FBFreeBlk {
  public:
    FBFreeBlk(FBitmap* source, double scaleX, double scaleY, bool smooth, bool averageReduce,
              bool averageIntegerReduce);

    void setOption(bool smooth);
    // Recomputes geometry, maps, mode and step tables from the fields below; null source: no-op.
    void configure();
    int32_t tilesAcross() const { return (targetWidth + 63) / 64; }
    int32_t tilesDown() const { return (targetHeight + 63) / 64; }
    // The image under the engine changed: no rendered source tile may be reused.
    void invalidateSlots() { slotsValid = false; }
    // Window fields for the target tile at origin (margin 0 or 1); false outside the target.
    bool setWindow(IntPoint origin, int32_t margin);
    void renderRGB(IntPoint origin, RgbTiles& colour, PixBlk16& alpha);
    void renderRGBWith(IntPoint origin, RgbTiles& colour, PixBlk16& alpha,
                       const SourceTileRenderer& render);
    // Zoomed coverage (coverage_bits.cpp, coverage_floating.cpp). The selection (or with edit
    // the layers being edited) as bits at the zoom, its outline when enlarging; false with out
    // uniform 0 when the target tile shows none of it.
    bool renderCoverageBits(IntPoint origin, PixBlk1& out, bool edit);
    bool coverageBitsByFactor(int32_t n, FBitmapRoot& root, IntPoint origin, IntPoint offset,
                              PixBlk1& out, bool edit);
    // How much the root's floating selections cover each target pixel (nearest, no blending).
    void renderFloatingCoverage(IntPoint origin, PixBlk16& out);
    void floatingCoverageByFactor(int32_t n, FBitmapRoot& root, IntPoint origin, PixBlk16& out);

    FBitmap* source = nullptr;
    bool smooth = false;
    bool averageReduce = false;
    bool averageIntegerReduce = true;
    double scaleX = 1.0, scaleY = 1.0;  // owners may write these, then call configure
    int32_t sourceWidth = 0, sourceHeight = 0;
    int32_t targetWidth = 0, targetHeight = 0;
    std::vector<ScaleMapEntry> columnMap, rowMap;  // target count + 64 sentinels
    int32_t spanTilesX = 0, spanTilesY = 0, spanSlotCount = 0;
    std::vector<TileSlot> tileSlots;
    bool slotsValid = false;
    int32_t spanWidth = 0, spanHeight = 0, spanPixels = 0;
    ZoomMode mode = ZoomMode::General;
    int32_t factor = 1;
    bool reduceX = true, reduceY = true;
    std::vector<ColumnReduceStep> columnReduceSteps;
    std::vector<ColumnEnlargeStep> columnEnlargeSteps;
    std::vector<RowReduceStep> rowReduceSteps;
    std::vector<RowEnlargeStep> rowEnlargeSteps;
    int32_t windowX = 0, windowY = 0, lastX = 0, lastY = 0;
    int32_t sourceX0 = 0, sourceX1 = 0, sourceY0 = 0, sourceY1 = 0;
    int32_t tileX0 = 0, tileX1 = 0, tileY0 = 0, tileY1 = 0;
    // How many source tiles each render asked for (tests watch the span reuse).
    int64_t sourceTilesRendered = 0;

  private:
    void buildStepTables();
    // Fills the window's slots; returns the window's alpha when it is uniform, else -1.
    int32_t gatherSpan(const SourceTileRenderer& render);
    void zeroPastGathered();
    void runPasses(bool withAlpha);
    void verticalReduce(const uint16_t* src, const RowReduceStep& step, int32_t columns,
                        bool withAlpha);
    void horizontalPass(uint16_t* targetRow, bool withAlpha);
    void subsample(RgbTiles& colour, PixBlk16& alpha);
    void storeTargets(RgbTiles& colour, PixBlk16& alpha, bool withAlpha, uint16_t uniformAlpha);

    // Span planes (alpha, red, green, blue) with one spare column and row past the tiles, so a
    // pass may read the pixel just past its window; that spare stays zero (transparent).
    int32_t spanStride_ = 0, spanPlane_ = 0;
    int32_t gatherX1_ = 0, gatherY1_ = 0;  // last source tiles gathered: the window's and one past
    std::vector<uint16_t> spanBuffer_;
    std::vector<uint16_t> rowScratch_;  // interleaved, alpha first
    std::vector<uint16_t> targetPlanes_ = std::vector<uint16_t>(4 * 4096);
    std::vector<RgbTiles> workColour_;  // mode 1: factor x factor source tiles
    std::vector<PixBlk16> workAlpha_;
};

}  // namespace JQ
