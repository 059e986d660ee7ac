/*
 * Keeps the drawing state of a gradient: the geometry of its shape and the sample rows read from
 * its ramp. The setters turn two points into the values shapePosition later needs, record the
 * shape code and mark the lookup data stale. buildRampRows then refreshes the rows when they are
 * next asked for, so moving points several times costs one rebuild. The state is created on demand
 * and belongs to the gradient node.
 */
#include "engine/storage/gradient/gradient_drawing.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace JQ {

GradientDrawing& gradientDrawing(FBitmapGrad& grad) {
    // The cast relies on the slot holding nothing but a GradientDrawing, which is what this
    // function and initRamp put there.
    auto* drawing = static_cast<GradientDrawing*>(grad.drawing.get());
    if (!drawing) {
        drawing = std::make_unique<GradientDrawing>().release();
        grad.drawing.reset(drawing);
    }
    return *drawing;
}

void initRamp(FBitmapGrad& grad, FBitmap* ramp) {
    grad.bindTarget(ramp);
    // Replaces the whole state, so a reference obtained earlier from gradientDrawing must not be
    // used after this call.
    grad.drawing.reset(std::make_unique<GradientDrawing>().release());
    grad.rampStale = ramp ? 1 : 0;
}

namespace {

// Sets the shape code, makes the lookup data stale and gives the geometry to fill in.
GradientGeometry& placeShape(FBitmapGrad& grad, int32_t shape) {
    grad.shape = shape;
    grad.rampStale = 1;
    return gradientDrawing(grad).geometry;
}

// Centre and the half-sizes to a corner (elliptic and rectangular shapes).
GradientGeometry& placeAroundCentre(FBitmapGrad& grad, int32_t shape, FloatPoint centre,
                                    FloatPoint corner) {
    GradientGeometry& d = placeShape(grad, shape);
    d.centre = centre;
    // The absolute value lets the corner lie on any side of the centre.
    d.halfWidth = std::fabs(corner.x - centre.x);
    d.halfHeight = std::fabs(corner.y - centre.y);
    return d;
}

}  // namespace

void setLinear(FBitmapGrad& grad, FloatPoint first, FloatPoint second) {
    GradientGeometry& d = placeShape(grad, FBitmapGrad::shapeLinear);
    d.directionX = second.x - first.x;
    d.directionY = second.y - first.y;
    d.squaredLength = d.directionX * d.directionX + d.directionY * d.directionY;
    // Subtracting this makes the first point position 0 and the second 1. From (10, 0) to (110, 0)
    // the direction is (100, 0), the squared length 10000 and the offset 0.1; a pixel at x = 60
    // then gives 0.6 - 0.1 = 0.5.
    d.offset = (first.x * d.directionX + first.y * d.directionY) / d.squaredLength;
    // The length from whole-pixel differences, itself whole.
    const auto dx = static_cast<double>(static_cast<int32_t>(first.x - second.x));
    const auto dy = static_cast<double>(static_cast<int32_t>(first.y - second.y));
    // Differences of 3.9 and 4.2 count as 3 and 4 and give size 5.
    d.size = static_cast<float>(static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)));
}

void setCircular(FBitmapGrad& grad, FloatPoint centre, FloatPoint onCircle) {
    GradientGeometry& d = placeShape(grad, FBitmapGrad::shapeCircular);
    d.centre = centre;
    d.size = std::hypot(onCircle.x - centre.x, onCircle.y - centre.y);
}

void setElliptic(FBitmapGrad& grad, FloatPoint centre, FloatPoint corner) {
    GradientGeometry& d = placeAroundCentre(grad, FBitmapGrad::shapeElliptic, centre, corner);
    // The larger half-size, because shapePosition stretches the shorter axis to match the longer
    // one before dividing by size.
    d.size = std::max(d.halfWidth, d.halfHeight);
}

void setSquare(FBitmapGrad& grad, FloatPoint centre, float halfSize) {
    GradientGeometry& d = placeShape(grad, FBitmapGrad::shapeSquare);
    d.centre = centre;
    d.size = halfSize;
}

void setRectangular(FBitmapGrad& grad, FloatPoint centre, FloatPoint corner) {
    // Leaves size as it was: the rectangular lookup divides by the half-sizes alone.
    placeAroundCentre(grad, FBitmapGrad::shapeRectangular, centre, corner);
}

void setAngular(FBitmapGrad& grad, FloatPoint centre, FloatPoint startPoint) {
    GradientGeometry& d = placeShape(grad, FBitmapGrad::shapeAngular);
    d.centre = centre;
    // Only the direction to the start point counts, not its distance: an offset of (5, 0) gives 0
    // and (0, 5) gives a quarter turn.
    d.startAngle = std::atan2(startPoint.y - centre.y, startPoint.x - centre.x);
}

void setPoints(FBitmapGrad& grad, FloatPoint first, FloatPoint second) {
    switch (grad.shape) {
        case FBitmapGrad::shapeLinear:
            setLinear(grad, first, second);
            break;
        case FBitmapGrad::shapeCircular:
            setCircular(grad, first, second);
            break;
        case FBitmapGrad::shapeElliptic:
            setElliptic(grad, first, second);
            break;
        case FBitmapGrad::shapeSquare:
            // The larger offset becomes the half-size, so offsets of 30 and 12 give a square
            // reaching 30 from its centre.
            setSquare(grad, first,
                      std::max(std::fabs(second.x - first.x), std::fabs(second.y - first.y)));
            break;
        case FBitmapGrad::shapeRectangular:
            setRectangular(grad, first, second);
            break;
        case FBitmapGrad::shapeAngular:
            setAngular(grad, first, second);
            break;
        default:
            break;
    }
}

bool buildRampRows(FBitmapGrad& grad) {
    FBitmap* ramp = grad.contentPlane;
    if (!ramp) return false;
    GradientDrawing& d = gradientDrawing(grad);
    // The length is tested too, because a fresh drawing has no rows even when the stale mark is
    // not set.
    if (!grad.rampStale && d.rampLength > 0) return true;
    const int32_t length = ramp->width;
    const int32_t channels = ramp->getChannelColors().size();
    if (length <= 0 || channels <= 0) return false;

    d.rampRows.assign(static_cast<size_t>(length) * static_cast<size_t>(channels), 0);
    std::vector<uint16_t*> rows;
    // The pointers aim into rampRows, so it must have its full size before they are taken.
    for (int32_t c = 0; c < channels; ++c) rows.push_back(d.rampRows.data() + c * length);
    ramp->getRow({0, 0}, length, rows.data());

    // The default value stands for the whole row when the ramp has no opacity plane or a hidden
    // one.
    d.rampOpeque.assign(static_cast<size_t>(length), ramp->defaultValue());
    if (ramp->opequePlane && ramp->opequePlane->visible) {
        uint16_t* opeque = d.rampOpeque.data();
        ramp->opequePlane->getRow({0, 0}, length, &opeque);
    }
    d.rampLength = length;
    d.rampChannels = channels;
    // Tiles made from the former ramp contents are dropped together with the former rows.
    d.tileRamp.clear();
    d.tileRampOpeque.clear();
    // Cleared only after the rows are filled; the early returns leave the mark, and the next call
    // tries again.
    grad.rampStale = 0;
    return true;
}

}  // namespace JQ
