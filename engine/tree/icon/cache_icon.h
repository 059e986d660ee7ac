#pragma once
// A small 8-bit RGB picture of a bitmap kept up to date for the layer, channel and undo panes.
// Registered as a view of the bitmap, it is a tile map that every change marks; update renders
// the marked tiles that feed at least one icon pixel, within a time budget, resuming round-robin
// where the previous call stopped.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/bitmap/values/fcolor16.h"

namespace JQ {

class FBitmap::CacheIcon : public FBitmap::CacheFBitmap {
  public:
    // (position inside a tile, icon column or row) of one sampled bitmap column or row.
    using SampleList = std::vector<std::pair<int32_t, int32_t>>;

    uint8_t showRed = 1;
    uint8_t showGreen = 1;
    uint8_t showBlue = 1;
    FColor16 background{0, 0, 0, 0xFFFF};  // under transparent areas; white once allocated
    std::unique_ptr<uint8_t[]> pixels;     // planar: every red sample, then green, then blue
    int32_t scanX = 0;                     // tile at which the next update resumes
    int32_t scanY = 0;
    std::vector<SampleList> columnTable;  // per tile column; none past the last sampled one
    std::vector<SampleList> rowTable;
    int32_t drawnWidth = 0;  // the bitmap's picture inside the icon, centred
    int32_t drawnHeight = 0;
    int32_t marginX = 0;
    int32_t marginY = 0;
    double iconScale = 1.0;  // icon pixels per bitmap pixel, at most 1
    int32_t iconWidth = 0;
    int32_t iconHeight = 0;
    int32_t pixelCount = 0;

    CacheIcon(FBitmap* bitmap, int32_t iconWidth, int32_t iconHeight);
    CacheIcon(const CacheIcon&) = delete;
    CacheIcon& operator=(const CacheIcon&) = delete;

    // Marks every tile, greys the picture (128), restarts the scan and redoes the layout.
    void reset();
    // Renders marked tiles until the budget (milliseconds of JQGlobal::clock) runs out; returns
    // how many marked tiles it handled.
    int32_t update(int32_t budget);
    const uint8_t* getIcon(int32_t& width, int32_t& height, int32_t budget);

    // Plane changes do not show in an icon.
    void markPlaneRect(const BoundRect&, bool) override {}
    void markPlanePoint(IntPoint, bool) override {}
    void markPlaneAll(bool) override {}
    void markPlaneTileRect(const BoundRect&, bool) override {}
    void markPlaneTile(IntPoint, bool) override {}
    bool isPlaneMarkedAt(IntPoint) override { return false; }
    void onResize() override { reset(); }
    double scale() override { return iconScale; }
    int32_t memorySize() override { return pixelCount * 3 + mapBytes + 32; }

  private:
    void allocateBuffer();
    void layout();
    void renderInto(IntPoint tile);
};

}  // namespace JQ
