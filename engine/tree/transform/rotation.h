#pragma once
// Rotation of a bitmap by any angle into a new canvas, given as the angle's sine and cosine.
// A point turns about the origin by x' = c x + s y, y' = c y - s x (y downwards).

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// An empty bitmap one pixel wider and higher than the turned corners' bounding box (each
// corner rounded down); null without pixels.
std::unique_ptr<FBitmap> createRotatedCanvas(FBitmap& source, float sine, float cosine,
                                             bool withOpacity);

// The rotated bitmap (bilinear unless nearest), rendered in bands of 64 rows with one progress
// step per band and compacted at the end; null without pixels.
std::unique_ptr<FBitmap> createRotated(FBitmap& source, float sine, float cosine, bool withOpacity,
                                       bool nearest, FBitmap::Progress* progress);

// Renders target rows firstRow..lastRow from the source, centre on centre. Samples outside the
// source read 0; with the source's opacity plane in use the colours are weighted by opacity.
void renderRotatedBand(FBitmap& source, FBitmap& target, float sine, float cosine, int32_t firstRow,
                       int32_t lastRow, bool withOpacity, bool nearest);

}  // namespace JQ
