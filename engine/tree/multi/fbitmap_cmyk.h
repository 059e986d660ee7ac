#pragma once
// A multi-plane node of four planes C, M, Y, K (kind 13), tagged cyan, magenta, yellow, black.
// It is made empty (createEmpty, or a slot at a time) or by conversion to CMYK.

#include <cstdint>

#include "engine/tree/multi/fbitmap_mlt.h"

namespace JQ {

class FBitmapCMYK : public FBitmapMLT {
  public:
    // No slots; channel flag 1.
    FBitmapCMYK(int32_t width, int32_t height, uint8_t tag) : FBitmapMLT(width, height, tag) {}
    // With the four planes of the depth (1, 8 or 16) tagged in ink order.
    static FBitmapCMYK* withPlanes(int32_t width, int32_t height, uint8_t tag, int32_t bits);

    int32_t kind() const override { return kindCMYK; }
    // Four slots, each an empty plane like this node's (with its opacity plane and colour).
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;
};

}  // namespace JQ
