#pragma once
// Resizing an RGB bitmap through the zoom scale engine (the smooth kind of createResized): the
// previews of native files and of the filter dialogs are drawn this way, as the view draws a
// picture at a zoom.

#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

// Fills the target (of the size wanted) from the source, a tile at a time; the opacity plane
// takes the alpha tiles when the target has one.
void resizeThroughZoomEngine(FBitmap& source, FBitmap& target);

// Hands the resizing above to createResized.
void installZoomResize();

}  // namespace JQ
