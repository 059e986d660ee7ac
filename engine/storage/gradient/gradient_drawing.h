#pragma once
// The drawing of a gradient bitmap (FBitmapGrad, kind 11): the shape geometry set from two
// points, the lookup rows taken from its colour ramp, the prebuilt tiles of the fixed
// directions and the distance map of the edge-distance shape. The state hangs off the node
// (FBitmapGrad::drawing); the node's shape, gradFlags (the mode of the fixed directions) and
// rampStale (the lookup data must be rebuilt) stay on the node.

#include <cstdint>
#include <vector>

#include "engine/bitmap/geometry/float_point.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/solid/fbitmap_grad.h"

namespace JQ {

// Distances of the pixels of a shape bitmap from its edge (edge-distance shape).
struct EdgeDistanceMap {
    static constexpr uint32_t kNoDistance = 0xFFFFFFFF;
    std::vector<uint32_t> cells;  // trunc(distance x 16384), or kNoDistance
    int32_t width = 0;
    int32_t height = 0;
    IntPoint origin;
    float largest = 0;
};

// The shape's geometry as the setters leave it.
struct GradientGeometry {
    // Linear: direction, its squared length and the first point's projection.
    float directionX = 0;
    float directionY = 0;
    float squaredLength = 0;
    float offset = 0;
    FloatPoint centre;
    float size = 0;  // length, radius, larger half-size or half-size by the shape
    float halfWidth = 0;
    float halfHeight = 0;
    float startAngle = 0;  // radians
};

struct GradientDrawing {
    // Lookup data of the shapes 2 to 8: the ramp's first row per channel and its opacity row.
    std::vector<uint16_t> rampRows;  // channel c at c * rampLength
    std::vector<uint16_t> rampOpeque;
    int32_t rampLength = 0;
    int32_t rampChannels = 0;
    // Fixed directions: per ramp tile index, the colour tiles and the opacity tile.
    std::vector<TileList> tileRamp;
    std::vector<PixBlk16> tileRampOpeque;
    int32_t tileRampMode = -1;  // the mode and length the tiles were built for
    int32_t tileRampLength = 0;
    // Set by the gradient edit action once it placed the points.
    uint8_t placed = 0;
    // Average the ramp over a pixel's footprint; swatches turn it off.
    uint8_t smooth = 1;
    EdgeDistanceMap distance;
    GradientGeometry geometry;
};

// The gradient's drawing state, made on first use.
GradientDrawing& gradientDrawing(FBitmapGrad& grad);

// Binds the ramp (owned; null for none) and starts over: no lookup data, shape 0, mode 0, not
// placed, smooth on, no distance map. The gradient is dirty when a ramp is given.
void initRamp(FBitmapGrad& grad, FBitmap* ramp);

// Geometry from two points by the current shape (2 to 7; other shapes are left alone).
void setPoints(FBitmapGrad& grad, FloatPoint first, FloatPoint second);
// Each setter sets its shape code and makes the gradient dirty.
void setLinear(FBitmapGrad& grad, FloatPoint first, FloatPoint second);
void setCircular(FBitmapGrad& grad, FloatPoint centre, FloatPoint onCircle);
void setElliptic(FBitmapGrad& grad, FloatPoint centre, FloatPoint corner);
void setSquare(FBitmapGrad& grad, FloatPoint centre, float halfSize);
void setRectangular(FBitmapGrad& grad, FloatPoint centre, FloatPoint corner);
void setAngular(FBitmapGrad& grad, FloatPoint centre, FloatPoint startPoint);

// Rebuilds the lookup rows from the ramp when dirty; false when there is no ramp to read.
bool buildRampRows(FBitmapGrad& grad);

// Installs the gradient's tile reads and conversion (FBitmapGrad::drawingHooks).
void installGradientDrawing();

}  // namespace JQ
