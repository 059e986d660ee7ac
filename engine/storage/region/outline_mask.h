#pragma once
// Outlines of a thresholded plane: as a 1-bit plane (the cached outline of a layer being
// edited) or as a list of points with optional neighbour codes.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// A new 1-bit plane of the layer's size holding the four-connected outline bits of the layer
// (or of its opacity plane) at the threshold; null when that source is missing or not a plane.
FBitmap* create1BitMask(FBitmap& layer, bool useOpacity, int32_t threshold);

// Neighbour codes: bit m stands for entry m of this table; connectivity 4 uses the first four.
inline constexpr IntPoint kOutlineNeighbours[8] = {{0, -1},  {-1, 0}, {1, 0},  {0, 1},
                                                   {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Appends the pixels that are inside (sample >= threshold, or below it when inverted) with at
// least one outside neighbour by the connectivity (4 or 8), tile by tile and row by row inside
// a tile. Outside a bounded bitmap samples are 0, so inverted outlines never follow its edge.
// With codes, one byte per point: the bits of every outside neighbour.
void listOutlinePoints(FBitmap& plane, Array<IntPoint>& points, uint16_t threshold, bool inverted,
                       int32_t connectivity, Array<uint8_t>* codes);

// The outline of a mask as the edit actions ask for it, appended to points: outer, the samples
// below threshold with a neighbour at or above it (4 or 8 neighbours; outside the mask nothing
// is covered); inner, the samples at or above it with a 4-neighbour below it or outside.
void edgePoints(FBitmap& mask, Array<IntPoint>& points, uint16_t threshold, bool outer,
                int32_t neighbours);

}  // namespace JQ
