#pragma once
// Flattening a node's visible composite into a new RGB bitmap with three 8-bit colour planes
// and an 8-bit opacity plane: reduced copies for the painting engine, the preview image of the
// native file, and the previews of the filter dialogs.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// The composite (or the rectangle of it, inclusive corners) reduced n : 1; filtered takes box
// means, otherwise point samples. Null for an unbounded node.
std::unique_ptr<FBitmap> flattenToRGB(FBitmap& node, int32_t n, const BoundRect* rect,
                                      bool filtered);

// A flattened copy no larger than maxW x maxH, keeping the aspect: reduced by a whole factor,
// then resampled (FBitmapServices::createResized) to fit.
std::unique_ptr<FBitmap> flattenToRGBFitting(FBitmap& node, int32_t maxW, int32_t maxH,
                                             const BoundRect* rect);

// The fitted copy of the area where every listed visible, bounded layer has content (each
// layer's content placed by its offset below the node); null when they share no area.
std::unique_ptr<FBitmap> flattenLayerAreaToRGB(FBitmap& node, int32_t maxW, int32_t maxH,
                                               std::span<FBitmap* const> layers);

}  // namespace JQ
