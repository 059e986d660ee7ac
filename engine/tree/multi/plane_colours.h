#pragma once
// The display colours of the planes of RGB and CMYK nodes, in plane order: red, green, blue and
// cyan, magenta, yellow, black, each opaque. Built on first use and kept for the program's life.

#include <cstdint>

#include "engine/bitmap/values/fcolor_value.h"

namespace JQ {

class FBitmapMLT;

inline constexpr int32_t kRgbPlanes = 3;
inline constexpr int32_t kCmykPlanes = 4;

// Tag of RGB plane i (model 2); i below kRgbPlanes.
const FColorValue& rgbPlaneColour(int32_t i);
// Tag of CMYK plane i (model 3); i below kCmykPlanes.
const FColorValue& cmykPlaneColour(int32_t i);

// Appends the planes of a colour model (2 RGB, 3 CMYK) to a node: each a new plane of the node's
// size, tag and the depth, tagged with its colour and put into a new slot (both notifying). A
// depth the plane factory refuses leaves the slots empty.
void appendColourPlanes(FBitmapMLT& node, int32_t model, int32_t bits);

}  // namespace JQ
