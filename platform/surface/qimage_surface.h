#pragma once
// The device-context wrapper's drawing surface on a QImage, drawn with QPainter as GDI draws:
// no antialiasing, one-pixel lines without their end point, filled shapes without their right
// and bottom edge, and the destination inverted (not xor-ed with a colour) in invert mode.

#include <QImage>
#include <QPainter>
#include <vector>

#include "engine/display/wdc/dc_surface.h"

namespace JQ {

class QImageSurface : public DCSurface {
  public:
    // The image must outlive the surface; it is painted on until the surface goes.
    explicit QImageSurface(QImage& image);

    int32_t saveState() override;
    void restoreState(int32_t saved) override;
    void intersectClip(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    void setRasterMode(RasterMode mode) override;
    void moveTo(IntPoint p) override;
    void lineTo(IntPoint p, ColorRef colour) override;
    void setPixel(IntPoint p, ColorRef colour) override;
    void rectangle(const BoundRect& r, ColorRef colour, bool filled) override;
    void ellipse(const BoundRect& r, ColorRef colour, bool filled) override;
    void polyline(std::span<const IntPoint> points, ColorRef colour) override;
    void polygon(std::span<const IntPoint> points, ColorRef colour) override;
    void polyBezier(std::span<const IntPoint> points, ColorRef colour) override;
    void polyPolygon(std::span<const IntPoint> points, std::span<const int32_t> counts,
                     ColorRef colour) override;
    // The painter's font; CP932 text converted to Unicode.
    IntPoint textExtent(std::string_view text) override;
    void invertText(IntPoint at, std::string_view text, int32_t destWidth,
                    int32_t destHeight) override;
    void setDibBits(IntPoint at, int32_t width, int32_t height, int32_t stride,
                    std::span<const uint8_t> bits) override;
    void stretchDibBits(IntPoint at, int32_t destWidth, int32_t destHeight, int32_t width,
                        int32_t height, int32_t stride, std::span<const uint8_t> bits) override;

  private:
    // Pixels of the line from a to b without b, each once.
    void plotLine(IntPoint a, IntPoint b, ColorRef colour);
    void plot(const std::vector<QPoint>& pixels, ColorRef colour);
    void usePen(ColorRef colour);
    void useBrush(ColorRef colour);

    QPainter painter;
    // What SaveDC keeps beside the painter's own state.
    struct Saved {
        IntPoint position;
        RasterMode mode;
    };
    std::vector<Saved> saved;
    IntPoint position;
    RasterMode mode = RasterMode::copyPen;
};

}  // namespace JQ
