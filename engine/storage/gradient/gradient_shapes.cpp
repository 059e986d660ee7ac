/*
 * Maps a pixel to a place on the colour ramp and tells how many ramp samples that pixel covers.
 * Each shape first finds a fraction of its own extent, from the geometry the setters left or from
 * the distance map, and then scales it by the ramp length. Nothing is clamped or wrapped here;
 * that is left to the sampling that uses the result.
 */
#include "engine/storage/gradient/gradient_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace JQ {

namespace {

// A position 1 sample in with footprint 1: what the shapes give where they are undefined.
constexpr RampPosition kNearStart{1.0, 1.0};

RampPosition edgeDistancePosition(const EdgeDistanceMap& map, int32_t px, int32_t py,
                                  double length) {
    const int32_t x = px - map.origin.x;
    const int32_t y = py - map.origin.y;
    // The largest distance is 0 when the shape consists of edge pixels alone, and the footprint
    // below would then divide by zero.
    if (x < 0 || y < 0 || x >= map.width || y >= map.height || !(map.largest > 0))
        return kNearStart;
    const uint32_t cell =
        map.cells[static_cast<size_t>(y) * static_cast<size_t>(map.width) + static_cast<size_t>(x)];
    if (cell == EdgeDistanceMap::kNoDistance) return kNearStart;
    const double footprint = length / map.largest;
    // With 256 samples and a largest distance of 8 the footprint is 32; a cell of 65536, distance
    // 4, falls on sample 128.
    return {footprint * cell / 16384.0, footprint};
}

}  // namespace

RampPosition shapePosition(int32_t shape, const GradientDrawing& drawing, int32_t px, int32_t py,
                           int32_t rampLength) {
    const GradientGeometry& d = drawing.geometry;
    const auto length = static_cast<double>(rampLength);
    const double x = px;
    const double y = py;
    // Zero lengths, radii and half-sizes divide by zero on purpose: the infinite positions
    // clamp to the ramp's ends and the undefined ones count as below 0 (ramp_sampling.h).
    switch (shape) {
        case FBitmapGrad::shapeLinear: {
            const double t = (x * d.directionX + y * d.directionY) / d.squaredLength - d.offset;
            return {t * length, length / d.size};
        }
        case FBitmapGrad::shapeCircular: {
            // The circle is measured from a whole-pixel centre, 10.7 counting as 10, unlike the
            // other shapes, which keep the fraction.
            const double dx = x - std::trunc(d.centre.x);
            const double dy = y - std::trunc(d.centre.y);
            return {std::sqrt(dx * dx + dy * dy) / d.size * length, length / d.size};
        }
        case FBitmapGrad::shapeElliptic: {
            // Tested first, since the stretch below divides by the shorter half-size.
            if (d.halfWidth == 0 || d.halfHeight == 0) return kNearStart;
            double dx = x - d.centre.x;
            double dy = y - d.centre.y;
            // The shorter axis is stretched to the longer one.
            if (d.halfWidth >= d.halfHeight)
                dy *= static_cast<double>(d.halfWidth) / d.halfHeight;
            else
                dx *= static_cast<double>(d.halfHeight) / d.halfWidth;
            // With half-sizes 40 and 20, a pixel 20 straight below or above the centre is
            // stretched to 40 and lands on the ramp's end.
            return {std::sqrt(dx * dx + dy * dy) / d.size * length, length / d.size};
        }
        case FBitmapGrad::shapeSquare: {
            const double r = std::max(std::fabs(x - d.centre.x), std::fabs(y - d.centre.y));
            return {r / d.size * length, length / d.size};
        }
        case FBitmapGrad::shapeRectangular: {
            const double dx = std::fabs(x - d.centre.x);
            const double dy = std::fabs(y - d.centre.y);
            // Compares dx / halfWidth with dy / halfHeight without dividing. With half-sizes 40
            // and 20 and offsets 20 and 15, 400 is not above 600, so the vertical side decides and
            // gives 15 / 20 = 0.75 of the ramp.
            if (d.halfHeight * dx > d.halfWidth * dy)
                return {dx / d.halfWidth * length, length / d.halfWidth};
            return {dy / d.halfHeight * length, length / d.halfHeight};
        }
        case FBitmapGrad::shapeAngular: {
            const double dx = x - d.centre.x;
            const double dy = y - d.centre.y;
            // The centre has no direction and a zero circumference, so it takes the start of the
            // ramp with the whole ramp as footprint.
            if (dx == 0 && dy == 0) return {0.0, length};
            constexpr double kTurn = 2 * std::numbers::pi;
            // Both angles lie within half a turn of 0, so t runs from -1 to 1; a negative one is
            // left for the wrapped sampling.
            const double t = (std::atan2(dy, dx) - d.startAngle) / kTurn;
            // The ramp is spread over the circumference through the pixel: at radius 10 that is
            // about 63 pixels, so 256 samples give about 4 per pixel.
            return {t * length, length / (kTurn * std::sqrt(dx * dx + dy * dy))};
        }
        case FBitmapGrad::shapeEdgeDistance:
            return edgeDistancePosition(drawing.distance, px, py, length);
        default:
            return kNearStart;
    }
}

}  // namespace JQ
