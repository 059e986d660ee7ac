#pragma once
// The drawing primitives of a device context that the wrapper uses, in GDI's terms: colours are
// 0x00BBGGRR, line ends are excluded, and filled shapes leave their right and bottom edges
// unpainted. The platform layer implements it; tests record it.

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/bitmap/geometry/bound_rect.h"

namespace JQ {

using ColorRef = uint32_t;

// How lines, outlines and fills combine with the destination.
enum class RasterMode : uint8_t { copyPen, invert };

class DCSurface {
  public:
    virtual ~DCSurface() = default;

    virtual int32_t saveState() = 0;  // returns the saved state's number
    virtual void restoreState(int32_t saved) = 0;
    // Intersects the clip with the rectangle; right and bottom exclusive.
    virtual void intersectClip(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void setRasterMode(RasterMode mode) = 0;

    virtual void moveTo(IntPoint p) = 0;
    // One-pixel line from the current position, end point excluded; the end becomes current.
    virtual void lineTo(IntPoint p, ColorRef colour) = 0;
    virtual void setPixel(IntPoint p, ColorRef colour) = 0;
    // Outline (one-pixel pen) or filled (no pen) rectangle or ellipse within the corners.
    virtual void rectangle(const BoundRect& r, ColorRef colour, bool filled) = 0;
    virtual void ellipse(const BoundRect& r, ColorRef colour, bool filled) = 0;
    virtual void polyline(std::span<const IntPoint> points, ColorRef colour) = 0;
    virtual void polygon(std::span<const IntPoint> points, ColorRef colour) = 0;  // filled
    // Cubic segments: 3n + 1 points.
    virtual void polyBezier(std::span<const IntPoint> points, ColorRef colour) = 0;
    // Several polygons at once, counts[i] points each: filled together with the alternate
    // (even-odd) rule, or drawn as open polylines. Surfaces without a joint form draw each.
    virtual void polyPolygon(std::span<const IntPoint> points, std::span<const int32_t> counts,
                             ColorRef colour) {
        forEachPolygon(points, counts, [&](std::span<const IntPoint> p) { polygon(p, colour); });
    }
    virtual void polyPolyline(std::span<const IntPoint> points, std::span<const int32_t> counts,
                              ColorRef colour) {
        forEachPolygon(points, counts, [&](std::span<const IntPoint> p) { polyline(p, colour); });
    }
    // The size of a text (CP932 bytes) in the surface's font; (0, 0) without text support.
    virtual IntPoint textExtent(std::string_view /*text*/) { return {}; }
    // Inverts the destination under the text's glyphs, drawn at their own size and stretched
    // onto the destination rectangle at the position (the raster mode does not apply).
    virtual void invertText(IntPoint /*at*/, std::string_view /*text*/, int32_t /*destWidth*/,
                            int32_t /*destHeight*/) {}
    // A bottom-up 24-bit image (blue, green, red) of width x height pixels put at the position.
    virtual void setDibBits(IntPoint at, int32_t width, int32_t height, int32_t stride,
                            std::span<const uint8_t> bits) = 0;
    // The same image scaled (nearest sample) onto the destination rectangle.
    virtual void stretchDibBits(IntPoint at, int32_t destWidth, int32_t destHeight, int32_t width,
                                int32_t height, int32_t stride, std::span<const uint8_t> bits) = 0;

  protected:
    template <class Draw>
    static void forEachPolygon(std::span<const IntPoint> points, std::span<const int32_t> counts,
                               const Draw& draw) {
        size_t at = 0;
        for (int32_t n : counts) {
            if (n <= 0 || at + size_t(n) > points.size()) return;
            draw(points.subspan(at, size_t(n)));
            at += size_t(n);
        }
    }
};

}  // namespace JQ
