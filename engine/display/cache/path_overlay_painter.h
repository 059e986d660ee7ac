#pragma once
// How a path overlay reaches the screen. The path code sits above the display and installs the
// drawing at start-up (installPathViews); until then no path overlay is drawn.

#include <cstdint>

#include "engine/bitmap/geometry/frect_f.h"
#include "engine/bitmap/node/stroke_view.h"

namespace JQ {

struct PathOverlayPainter {
    // The view's curves, the handles of what is selected when withHandles, and the outlines it
    // shows, at the view's scale and moved by origin, in the colour.
    void (*draw)(FStroke::View& view, WDC& dc, IntPoint origin, uint32_t colour,
                 bool withHandles) = nullptr;
    // Where draw puts anything, in path coordinates (anchored handles count as their anchor);
    // invalid when it draws nothing.
    FRectF (*footprint)(FStroke::View& view, bool withHandles) = nullptr;
    // The path's chains flattened at the view's scale (view pixels, not moved): the areas a
    // view that fills its paths inverts.
    void (*areas)(FStroke::View& view, TmpPolyPolygon& out) = nullptr;
};
PathOverlayPainter& pathOverlayPainter();

}  // namespace JQ
