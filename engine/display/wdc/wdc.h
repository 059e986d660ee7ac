#pragma once
// The image library's drawing surface: a thin wrapper around one device context that draws
// lines, shapes, outline shapes and planar RGB pixels. Built on the stack around a surface the
// caller owns; it releases nothing.

#include <cstdint>
#include <span>

#include "engine/bitmap/geometry/tmp_polygon.h"
#include "engine/bitmap/node/fbitmap_links.h"
#include "engine/display/wdc/dc_surface.h"
#include "engine/tree/render/view_rect.h"

namespace JQ {

class FBitmap;
class PixBlk8;
class RegionCache;
struct RgbTiles;

// A line between two float points, as drawSegments takes them.
struct TmpSegment {
    TmpPoint from;
    TmpPoint to;
};

class WDC : public DCBase {
  public:
    explicit WDC(DCSurface& surface) : dc(&surface) {}

    // 1 copies the pen; any other value inverts the destination.
    virtual void setDrawMode(int32_t mode);
    virtual int32_t saveState();
    virtual void restoreState(int32_t saved);
    virtual void setClip(const BoundRect& rect);
    virtual void moveTo(int32_t x, int32_t y);
    virtual void lineTo(int32_t x, int32_t y, ColorRef colour);
    virtual void setPixel(int32_t x, int32_t y, ColorRef colour);
    virtual void drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ColorRef colour);
    virtual void drawRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          ColorRef colour);
    virtual void fillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                          ColorRef colour);
    virtual void drawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             ColorRef colour);
    virtual void fillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                             ColorRef colour);
    // Truncated points; a closed polygon repeats its first point; nothing when empty.
    virtual void drawPolygon(const TmpPolygon& polygon, ColorRef colour);
    virtual void drawBezier(const Array<TmpPoint>& points, ColorRef colour);
    // Each segment as a one-pixel line from its first to its second point, truncated.
    virtual void drawSegments(std::span<const TmpSegment> segments, ColorRef colour);
    // Each shape's points placed at the scale and offset (GStroke::placePoint), truncated.
    virtual void drawShape(const Array<GStroke*>& shapes, TmpPoint offset, float scale,
                           ColorRef colour);
    // The whole tree flattened over the background tiles, drawn at width x height (stretched
    // when that differs from the tree's size). proof 8 or 16 matches the tiles for printing,
    // dither converts to 8 bits dithered, correct applies the display colour mode.
    virtual void drawBitmapRegion(IntPoint at, FBitmap& tree, const RgbTiles& background,
                                  int32_t width, int32_t height, bool correct, int32_t unused,
                                  bool dither, int32_t proof);
    // drawBitmapRegion at trunc(scale x the tree's size).
    virtual void drawBitmapScaled(IntPoint at, FBitmap& tree, const RgbTiles& background,
                                  float scale, bool correct, int32_t unused, bool dither,
                                  int32_t proof);
    // Three planes of w x h samples one after another.
    virtual void drawPlanes(IntPoint at, const uint8_t* buffer, int32_t w, int32_t h);
    virtual void blitPlanarRGB(IntPoint at, const uint8_t* red, const uint8_t* green,
                               const uint8_t* blue, int32_t w, int32_t h);
    // The high byte of each sample.
    virtual void blitPlanarRGB16(IntPoint at, const uint16_t* red, const uint16_t* green,
                                 const uint16_t* blue, int32_t w, int32_t h);

    // Draws the dirty tiles of a view cache (a RegionCache) within its active range, in bands
    // of up to 32 tiles, while the clock stays within budget ms; returns the tiles drawn.
    int32_t drawCacheRegion(IntPoint origin, ViewTileCache& cache, int32_t budget) override;

    // Puts a bottom-up 24-bit image on the context at at + origin, sized or stretched to the
    // destination, with the overlay cache's attachment shapes inverted over it.
    void blitDib(IntPoint at, IntPoint origin, int32_t sourceWidth, int32_t sourceHeight,
                 int32_t destWidth, int32_t destHeight, int32_t stride,
                 std::span<const uint8_t> bits, RegionCache* overlays);

    DCSurface& surface() { return *dc; }

  private:
    DCSurface* dc;  // not owned
};

// Rows of a 24-bit DIB: width x 3 bytes rounded up to a multiple of 4.
int32_t dibStride(int32_t width);

// Copies the three tiles into a bottom-up 24-bit image of the given stride and rows so the
// tile's top-left pixel lands at (x, y) counted from the top; uniform tiles give their high byte.
void packRgbTilesToDib(std::span<uint8_t> image, const PixBlk8& red, const PixBlk8& green,
                       const PixBlk8& blue, int32_t stride, int32_t height, int32_t x, int32_t y);

// Restores a saved device-context state when drawing leaves by an exception.
class SavedDCGuard {
  public:
    explicit SavedDCGuard(WDC& dc) : wdc(&dc), saved(dc.saveState()) {}
    SavedDCGuard(const SavedDCGuard&) = delete;
    SavedDCGuard& operator=(const SavedDCGuard&) = delete;
    ~SavedDCGuard() { restore(); }
    // Restores once; later calls do nothing.
    void restore();

  private:
    WDC* wdc;
    int32_t saved;
    bool done = false;
};

}  // namespace JQ
