#include "engine/storage/gradient/gradient_drawing.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace JQ {

GradientDrawing& gradientDrawing(FBitmapGrad& grad) {
    auto* drawing = static_cast<GradientDrawing*>(grad.drawing.get());
    if (!drawing) {
        drawing = std::make_unique<GradientDrawing>().release();
        grad.drawing.reset(drawing);
    }
    return *drawing;
}

void initRamp(FBitmapGrad& grad, FBitmap* ramp) {
    grad.bindTarget(ramp);
    grad.drawing.reset(std::make_unique<GradientDrawing>().release());
    grad.rampStale = ramp ? 1 : 0;
}

void setLinear(FBitmapGrad& grad, FloatPoint first, FloatPoint second) {
    GradientGeometry& d = gradientDrawing(grad).geometry;
    d.directionX = second.x - first.x;
    d.directionY = second.y - first.y;
    d.squaredLength = d.directionX * d.directionX + d.directionY * d.directionY;
    d.offset = (first.x * d.directionX + first.y * d.directionY) / d.squaredLength;
    // The length from whole-pixel differences, itself whole.
    const auto dx = static_cast<double>(static_cast<int32_t>(first.x - second.x));
    const auto dy = static_cast<double>(static_cast<int32_t>(first.y - second.y));
    d.size = static_cast<float>(static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)));
    grad.shape = FBitmapGrad::shapeLinear;
    grad.rampStale = 1;
}

void setCircular(FBitmapGrad& grad, FloatPoint centre, FloatPoint onCircle) {
    GradientGeometry& d = gradientDrawing(grad).geometry;
    d.centre = centre;
    d.size = std::hypot(onCircle.x - centre.x, onCircle.y - centre.y);
    grad.shape = FBitmapGrad::shapeCircular;
    grad.rampStale = 1;
}

void setElliptic(FBitmapGrad& grad, FloatPoint centre, FloatPoint corner) {
    GradientGeometry& d = gradientDrawing(grad).geometry;
    d.centre = centre;
    d.halfWidth = std::fabs(corner.x - centre.x);
    d.halfHeight = std::fabs(corner.y - centre.y);
    d.size = std::max(d.halfWidth, d.halfHeight);
    grad.shape = FBitmapGrad::shapeElliptic;
    grad.rampStale = 1;
}

void setSquare(FBitmapGrad& grad, FloatPoint centre, float halfSize) {
    GradientGeometry& d = gradientDrawing(grad).geometry;
    d.centre = centre;
    d.size = halfSize;
    grad.shape = FBitmapGrad::shapeSquare;
    grad.rampStale = 1;
}

void setRectangular(FBitmapGrad& grad, FloatPoint centre, FloatPoint corner) {
    GradientGeometry& d = gradientDrawing(grad).geometry;
    d.centre = centre;
    d.halfWidth = std::fabs(corner.x - centre.x);
    d.halfHeight = std::fabs(corner.y - centre.y);
    grad.shape = FBitmapGrad::shapeRectangular;
    grad.rampStale = 1;
}

void setAngular(FBitmapGrad& grad, FloatPoint centre, FloatPoint startPoint) {
    GradientGeometry& d = gradientDrawing(grad).geometry;
    d.centre = centre;
    d.startAngle = std::atan2(startPoint.y - centre.y, startPoint.x - centre.x);
    grad.shape = FBitmapGrad::shapeAngular;
    grad.rampStale = 1;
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
    if (!grad.rampStale && d.rampLength > 0) return true;
    const int32_t length = ramp->width;
    const int32_t channels = ramp->getChannelColors().size();
    if (length <= 0 || channels <= 0) return false;

    d.rampRows.assign(static_cast<size_t>(length) * static_cast<size_t>(channels), 0);
    std::vector<uint16_t*> rows;
    for (int32_t c = 0; c < channels; ++c) rows.push_back(d.rampRows.data() + c * length);
    ramp->getRow({0, 0}, length, rows.data());

    d.rampOpeque.assign(static_cast<size_t>(length), ramp->defaultValue());
    if (ramp->opequePlane && ramp->opequePlane->visible) {
        uint16_t* opeque = d.rampOpeque.data();
        ramp->opequePlane->getRow({0, 0}, length, &opeque);
    }
    d.rampLength = length;
    d.rampChannels = channels;
    d.tileRamp.clear();
    d.tileRampOpeque.clear();
    grad.rampStale = 0;
    return true;
}

}  // namespace JQ
