/*
 * Sets up the three-plane node with new colour planes, or bare for a caller to fill.
 */
#include "engine/tree/multi/fbitmap_rgb.h"

#include <memory>

#include "engine/tree/multi/plane_colours.h"

namespace JQ {

FBitmapRGB::FBitmapRGB(int32_t w, int32_t h, uint8_t t, int32_t bits, bool createPlanes)
    : FBitmapMLT(w, h, t) {
    if (createPlanes) appendColourPlanes(*this, FColorValue::modelRgb, bits);
    channelColors.flag = 0;
}

FBitmap* FBitmapRGB::createEmpty(int32_t w, int32_t h, uint8_t t) {
    // Built without slots, since fillEmptyLike adds them; the depth of 0 is unused.
    auto copy = std::make_unique<FBitmapRGB>(w, h, t, 0, false);
    fillEmptyLike(*copy, kRgbPlanes, w, h, t);
    return copy.release();
}

}  // namespace JQ
