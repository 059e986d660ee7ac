#pragma once
// The edge-distance shape (8): every non-zero pixel of a shape bitmap gets its distance from
// the nearest edge pixel, spread as a wave from the edge that visits only the shape's pixels.

#include "engine/storage/gradient/gradient_drawing.h"

namespace JQ {

// Replaces the distance map from the shape bitmap's non-zero samples (no map for another shape
// code or an empty shape). The progress object counts the shape's pixels.
void setShapeDistance(FBitmapGrad& grad, FBitmap& shape, FBitmap::Progress* progress);

}  // namespace JQ
