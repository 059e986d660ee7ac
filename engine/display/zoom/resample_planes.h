#pragma once
// Resampling of flat (untiled) colour and alpha planes with the zoom engine's arithmetic: the
// same maps, box reduction weighted by alpha, and interpolation rows in sixteenths. The
// character pen brings its stamp pattern to size with it. Shares no state with a zoom engine
// operation but must not run inside one (one resampling at a time, on the caller's thread).

#include <cstdint>

#include "engine/bitmap/tiles/value_grid.h"

namespace JQ {

// Three colour planes of one size.
struct RgbGrids {
    ValueGrid red, green, blue;
    int32_t columns = 0, rows = 0;
};

// Resamples the source to a columns and b rows. Every target grid is first made uniform 0; an
// alpha grid whose size differs from the colour grids' leaves it so. Uniform source planes give
// uniform target planes; target planes whose samples are all equal are made uniform.
void resamplePlanes(RgbGrids& targetColour, ValueGrid& targetAlpha, const RgbGrids& sourceColour,
                    const ValueGrid& sourceAlpha, int32_t a, int32_t b, bool smooth);

}  // namespace JQ
