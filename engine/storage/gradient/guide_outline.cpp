/*
 * Adds the figures that show a gradient's two points as an outline, chosen by its shape code. The
 * sizes are worked out from the points in the same way as in setPoints, so the outline matches the
 * geometry those points produce. Shapes not placed by two points add nothing.
 */
#include "engine/storage/gradient/guide_outline.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace JQ {

namespace {

// The figure with corners centre - (rx, ry) and centre + (rx, ry).
GStroke* around(GuideFigure::Form form, FloatPoint centre, float rx, float ry) {
    // The figure is released from its unique_ptr, so the raw pointer added to the list is what
    // keeps it reachable.
    return std::make_unique<GuideFigure>(form, FloatPoint{centre.x - rx, centre.y - ry},
                                         FloatPoint{centre.x + rx, centre.y + ry})
        .release();
}

GStroke* lineBetween(FloatPoint a, FloatPoint b) {
    return std::make_unique<GuideFigure>(GuideFigure::line, a, b).release();
}

}  // namespace

void addGuideOutline(const FBitmapGrad& grad, Array<GStroke*>& outlines, FloatPoint first,
                     FloatPoint second) {
    const float hw = std::fabs(second.x - first.x);
    const float hh = std::fabs(second.y - first.y);
    const float radius = std::hypot(second.x - first.x, second.y - first.y);
    switch (grad.shape) {
        case FBitmapGrad::shapeLinear:
            outlines.add(lineBetween(first, second));
            break;
        case FBitmapGrad::shapeCircular:
            outlines.add(around(GuideFigure::oval, first, radius, radius));
            break;
        case FBitmapGrad::shapeElliptic:
            outlines.add(around(GuideFigure::oval, first, hw, hh));
            break;
        case FBitmapGrad::shapeSquare: {
            // Points 30 apart across and 12 down give a square of half-size 30, as setPoints does.
            const float half = std::max(hw, hh);
            outlines.add(around(GuideFigure::rectangle, first, half, half));
            break;
        }
        case FBitmapGrad::shapeRectangular:
            outlines.add(around(GuideFigure::rectangle, first, hw, hh));
            break;
        case FBitmapGrad::shapeAngular:
            // The circle passes through the second point, and the line shows the direction in
            // which the ramp starts; the radius itself has no effect on the colours.
            outlines.add(around(GuideFigure::oval, first, radius, radius));
            outlines.add(lineBetween(first, second));
            break;
        default:
            break;
    }
}

}  // namespace JQ
