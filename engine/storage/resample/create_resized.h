#pragma once
// Resampling a bitmap with pixels to a new size: a new node of the source's class (owned by the
// caller, not in any tree) carrying the source's colour value and, when asked, an opacity
// plane. Colours mix in proportion to their opacity, so transparent pixels do not bleed.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// 0 interpolating (linear mix where an axis grows, box average where it shrinks); 1 nearest
// neighbour; 2 the zoom engine for RGB sources (installed by the display code; until then and
// for other sources the same as 0). Any other value is 0.
enum ResizeKind : int32_t {
    resizeInterpolate = 0,
    resizeNearest = 1,
    resizeZoomEngine = 2,
};

// Null for a source without pixels or a width or height below 1. The unchanged size gives a
// copy at the source's offset (with an opacity plane whenever the source has one).
FBitmap* createResized(FBitmap& source, int32_t width, int32_t height, bool withOpeque,
                       int32_t kind, FBitmap::Progress* progress);

// A copy of the node at its offset, pixels and opacity plane included (the unchanged size of
// createResized); owned by the caller.
FBitmap* copyWithPixels(FBitmap& source);

// An empty node of the source's class and attributes of |width| x |height|; null without pixels.
FBitmap* createBlankResized(FBitmap& source, int32_t width, int32_t height, bool withOpeque);

// Fills target rows firstRow .. lastRow (given in the signed sense of height, clipped to the
// target) by nearest neighbour; a negative width or height mirrors that axis.
void fillResizedRows(FBitmap& source, FBitmap& target, int32_t width, int32_t height,
                     int32_t firstRow, int32_t lastRow, bool withOpeque);

// Fills the RGB target from the source through the zoom scale engine.
using ZoomResizeHook = void (*)(FBitmap& source, FBitmap& target);
// The display code installs its engine here; null restores the interpolating pass.
void setZoomResizeHook(ZoomResizeHook hook);
ZoomResizeHook zoomResizeHook();

}  // namespace JQ
