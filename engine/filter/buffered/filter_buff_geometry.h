#pragma once
// Rectangle arithmetic of the buffered filters: margins, the step grid, the growth of an area
// to everything a filter can touch, and the size of a run's buffers.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"

namespace JQ::Pinsel {

// What a buffered filter reads around the work area, and how it commits.
struct FilterMargins {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    int32_t rowStep = 1;
    int32_t commitMode = 1;
};

// The work area is aligned to the steps and extended by the extra columns and rows.
struct FilterGrid {
    int32_t stepX = 1;
    int32_t stepY = 1;
    int32_t extraX = 0;
    int32_t extraY = 0;
};

// Grows r in place by the grid and the margins; an invalid r is left alone.
void growAreaByMargins(BoundRect& r, const FilterMargins& margins, const FilterGrid& grid);

// Aligns a work area to the grid (no margins).
void alignAreaToGrid(BoundRect& r, const FilterGrid& grid);

// Whole tiles covering a margin of pixels.
int32_t marginTiles(int32_t marginPixels);

// Sizes of the flat buffers of one run, computed in 64 bits so large margins cannot wrap.
struct FilterBuffLayout {
    int64_t widthTiles = 0;
    int64_t heightTiles = 0;
    int64_t rowStride = 0;     // samples per buffer row
    int64_t planeSamples = 0;  // samples of one full buffer plane
    int64_t totalBytes = 0;    // every buffer of the run together
};

// The largest run the driver will try to allocate; anything beyond is refused as out of memory.
inline constexpr int64_t kMaxFilterBuffBytes = int64_t{1} << 34;

// Plans the buffers for a work area of tileCols x tileRows tiles with the margins in tiles.
// Band mode holds one tile row plus the margin rows; whole-image mode the whole area.
// Throws JQ::Err 100001 when the run would exceed kMaxFilterBuffBytes or overflow.
FilterBuffLayout planFilterBuffers(int64_t tileCols, int64_t tileRows,
                                   const FilterMargins& marginPixels, int32_t channelCount,
                                   bool wholeImage);

}  // namespace JQ::Pinsel
