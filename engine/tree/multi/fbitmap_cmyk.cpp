/*
 * Builds CMYK nodes, either with fresh colour planes or as empty counterparts; a unique_ptr holds
 * each node until it is complete, then ownership passes to the caller.
 */
#include "engine/tree/multi/fbitmap_cmyk.h"

#include <memory>

#include "engine/tree/multi/plane_colours.h"

namespace JQ {

FBitmapCMYK* FBitmapCMYK::withPlanes(int32_t w, int32_t h, uint8_t t, int32_t bits) {
    auto node = std::make_unique<FBitmapCMYK>(w, h, t);
    appendColourPlanes(*node, FColorValue::modelCmyk, bits);
    return node.release();
}

FBitmap* FBitmapCMYK::createEmpty(int32_t w, int32_t h, uint8_t t) {
    auto copy = std::make_unique<FBitmapCMYK>(w, h, t);
    fillEmptyLike(*copy, kCmykPlanes, w, h, t);
    return copy.release();
}

}  // namespace JQ
