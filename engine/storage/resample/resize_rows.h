#pragma once
// Resizing a picture read row by row into one written row by row: the passes of createResized
// over any source and sink, holding a few rows of each side only (a file need not be loaded
// into planes first).

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Where a pass takes the source's rows and puts the target's. Rows are asked for top first.
class ResizeRows {
  public:
    virtual ~ResizeRows() = default;
    // Source row y (0 .. source height - 1): each channel into channels[c][0 .. width), and
    // the opacity into opacity when the pass weighs colours by it (null otherwise).
    virtual void readSource(int32_t y, uint16_t* const* channels, uint16_t* opacity) = 0;
    // Target row y, every channel, with its opacity when weighed (null otherwise); the rows
    // are the pass's scratch.
    virtual void writeTarget(int32_t y, uint16_t* const* channels, uint16_t* opacity) = 0;
};

struct ResizeShape {
    int32_t sourceWidth, sourceHeight;
    int32_t targetWidth, targetHeight;
    int32_t channels;
    // Colours weigh by the source's opacity, and the target's opacity is resampled too.
    // createResized does so when the source's opacity plane is not uniform.
    bool weighOpacity;
};

// The rows of createResized's kind 0 (interpolating) or 1 (nearest neighbour) for a source of
// that shape, through rows; sides below 1 make nothing.
void resizeRows(ResizeRows& rows, const ResizeShape& shape, int32_t kind,
                FBitmap::Progress* progress);

}  // namespace JQ
