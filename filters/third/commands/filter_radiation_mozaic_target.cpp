/*
 * Works out the size a preview is fitted to, either the picture's own or one scaled to a 500-pixel
 * longer side.
 */
#include "filters/third/commands/filter_radiation_mozaic_target.h"

#include <algorithm>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/tree/root/fbitmap_root.h"

void RadialPreviewTarget::setPicture(UZudPinsel* pinsel) {
    target = pinsel;
    // Resetting first means a null or empty picture leaves no size from an earlier target.
    width = height = kNoPictureSide;
    JQ::FBitmapRoot* root = pinsel ? pinsel->root() : nullptr;
    if (!root || root->width <= 0 || root->height <= 0) return;
    width = root->width;
    height = root->height;
}

void RadialPreviewTarget::setThumbnail(UZudPinsel* pinsel) {
    setPicture(pinsel);
    if (width <= kNoPictureSide && height <= kNoPictureSide) return;
    const int64_t w = width, h = height;
    if (w >= h) {
        width = kNoPictureSide;
        // The 64-bit product cannot overflow, and the floor of 1 keeps thin pictures visible: 2000
        // x 2 gives 500 x 1, not 500 x 0.
        height = static_cast<int32_t>(std::max<int64_t>(1, h * kNoPictureSide / w));
    } else {
        height = kNoPictureSide;
        width = static_cast<int32_t>(std::max<int64_t>(1, w * kNoPictureSide / h));
    }
}
