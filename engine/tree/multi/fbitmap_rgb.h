#pragma once
// A multi-plane node of three planes R, G, B (kind 8), tagged red, green and blue.

#include <cstdint>

#include "engine/tree/multi/fbitmap_mlt.h"

namespace JQ {

class FBitmapRGB : public FBitmapMLT {
  public:
    // With createPlanes: three planes of the depth (1, 8 or 16), tagged in plane order; a depth
    // the plane factory refuses leaves the slots empty. Without: no slots. Channel flag 0.
    FBitmapRGB(int32_t width, int32_t height, uint8_t tag, int32_t bits, bool createPlanes);

    int32_t kind() const override { return kindRGB; }
    // Three slots, each an empty plane like this node's (with its opacity plane and colour).
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;
};

}  // namespace JQ
