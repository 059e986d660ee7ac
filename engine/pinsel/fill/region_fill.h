#pragma once
// The connected region around a seed whose colour lies within a tolerance of a reference colour,
// written as coverage with an anti-aliased (optionally soft) edge. Pixels are visited breadth
// first; 64 x 64 tiles whose pixels all qualify are filled with one tile write.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/values/pix_vec.h"

namespace JQ::Pinsel {

// The share of the reference colour in a pixel read as a mix of it and black (or white, after
// the complement): the coverage given to a pixel just outside the region.
uint16_t edgeCoverage(const PixVec& pixel, uint16_t pixelOpacity, const PixVec& reference,
                      uint16_t referenceOpacity);

// Fills out (a plane of the layer's size, layer coordinates) from seed. False when the seed
// lies outside the layer's bounds (clipped) or the busy clock cancelled; true otherwise, also
// when nothing qualified. The reference colour and opacity replace the seed's when both are
// given; a seed box widens the colour ranges by the pixels inside it.
bool fillConnectedRegion(FBitmap& out, FBitmap& layer, IntPoint seed, uint16_t tolerance,
                         int32_t edgeWidth, const BoundRect* clip, FBitmap::Clock* clock,
                         const PixVec* referenceColour, const uint16_t* referenceOpacity,
                         const BoundRect* seedBox);

}  // namespace JQ::Pinsel
