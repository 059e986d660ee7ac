#pragma once
// Distortion of a bitmap onto a four-corner shape (the free transform), and the 2 x 2 sample
// read it interpolates from.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/tree/transform/quad_geometry.h"

namespace JQ {

// An empty bitmap of the quad's bounding box (trunc(extent + 1) each way); null without
// pixels or points. The caller moves the quad to start at the canvas's (0, 0).
std::unique_ptr<FBitmap> createQuadCanvas(FBitmap& source, std::span<const FloatPoint> quad,
                                          bool withOpacity);

// The distorted bitmap, rendered in bands of 64 rows and compacted; null as for the canvas.
std::unique_ptr<FBitmap> createDistorted(FBitmap& source, std::span<const FloatPoint> quad,
                                         bool withOpacity, bool nearest,
                                         FBitmap::Progress* progress);

// Renders target rows firstRow..lastRow by inverting the bilinear patch of the quad at every
// pixel; pixels whose source position falls outside the source are left as they are.
void renderQuadBand(FBitmap& source, FBitmap& target, std::span<const FloatPoint> quad,
                    int32_t firstRow, int32_t lastRow, bool nearest);

// Four samples per channel at p, p + (1, 0), p + (0, 1), p + (1, 1), channel after channel;
// all 0 when a bounded bitmap does not hold p and p + (1, 1). out holds 4 per channel.
void read2x2(FBitmap& bitmap, IntPoint p, std::span<uint16_t> out);

}  // namespace JQ
