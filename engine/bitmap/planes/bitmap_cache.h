#pragma once
// Tile caches: one bit per 64 x 64 tile marking tiles that changed and must be processed again.
// Tile (tx, ty) is bit 0x80 >> (tx % 8) of byte ty * stride + tx / 8; rows are 32-bit aligned.
// The base gives every marking operation a body and the hooks empty or constant bodies; the
// display, icon and selection caches override them and keep the map's layout and meaning.
// Pixel points become tile points by floor division (pixels -64..-1 are tile -1, outside).
// A new map has every tile marked. Display views of a node are caches of this kind.

#include <cstdint>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/node/fbitmap.h"

namespace JQ {

class FBitmap::Cache {
  public:
    uint8_t* map = nullptr;  // tilesY rows of stride bytes; 1 = marked
    int32_t tilesX = 0;
    int32_t tilesY = 0;
    int32_t stride = 0;    // ceil(tilesX / 8) rounded up to a multiple of 4
    int32_t mapBytes = 0;  // stride * tilesY
    uint8_t active = 0;    // kept for the owner; never read by the base

    // Every tile marked (through the base markAll during construction).
    Cache(int32_t tilesX, int32_t tilesY);
    // Copies the counts, the map and the active flag (copyFrom).
    Cache(const Cache& other);
    Cache& operator=(const Cache&) = delete;
    virtual ~Cache();

    virtual bool isActive() { return active != 0; }
    virtual void setActive(bool flag) { active = flag ? 1 : 0; }
    // A new map of the size with every tile marked.
    virtual void resize(int32_t tilesX, int32_t tilesY);
    virtual bool anyMarked(IntPoint tile, int32_t w, int32_t h);
    // False outside the map.
    virtual bool isMarked(IntPoint tile);
    virtual void markRect(const BoundRect& pixels, bool flag);
    virtual void markPoint(IntPoint pixel, bool flag);
    virtual void markAll(bool flag);
    // Clipped to the map; an invalid rectangle marks nothing.
    virtual void markTileRect(const BoundRect& tiles, bool flag);
    virtual void markTileRange(IntPoint tile, int32_t w, int32_t h, bool flag);
    // Nothing outside the map.
    virtual void markTile(IntPoint tile, bool flag);
    virtual bool isMarkedAt(IntPoint pixel);
    // Second family: changes of planes (channels, selection overlay). The base keeps one map.
    virtual bool isPlaneMarked(IntPoint tile) { return isMarked(tile); }
    virtual void markPlaneRect(const BoundRect& pixels, bool flag);
    virtual void markPlanePoint(IntPoint pixel, bool flag);
    virtual void markPlaneAll(bool flag) { markAll(flag); }
    virtual void markPlaneTileRect(const BoundRect& tiles, bool flag) { markTileRect(tiles, flag); }
    virtual void markPlaneTile(IntPoint tile, bool flag) { markTile(tile, flag); }
    virtual bool isPlaneMarkedAt(IntPoint pixel);
    // Tree walks: a rectangle of the shown tree, and a tree-wide value.
    virtual void onTreeRect(const BoundRect& rect, bool flag) { markPlaneRect(rect, flag); }
    virtual void onTreeValue(int32_t value) { markPlaneAll(value != 0); }
    virtual void refreshHook() {}
    virtual void followUpHook() {}
    // A vector path was added to or removed from the shown tree.
    virtual void addPathView(FStroke::Basis* /*path*/) {}
    virtual void removePathView(FStroke::Basis* /*path*/) {}
    virtual void stepHook() {}
    // Feedback objects of an attachment row: the view keeps copies.
    virtual void addFeedbackObject(GStroke* /*object*/) {}
    virtual void addFeedbackObjects(Array<GStroke*>& /*objects*/) {}
    // The shown bitmap changed size.
    virtual void onResize() {}
    virtual double scale() { return 1.0; }
    // Next marked tile of area in row order from pos (inclusive), wrapping from the
    // bottom-right to the top-left and stopping before end; pos receives it.
    virtual bool findNextMarked(IntPoint& pos, IntPoint end, const BoundRect& area);
    virtual int32_t memorySize() { return mapBytes + 28; }
    // A vector path inserted at an index (negative appends).
    virtual void insertPathView(int32_t /*index*/, FStroke::Basis* /*path*/) {}

    // Stores the counts and allocates a map with every tile marked (virtual markAll).
    void initDirtyMap(int32_t tilesX, int32_t tilesY);
    // New size keeping the old marks, less the last common row and byte, which stay marked.
    void resizeDirtyMap(int32_t tilesX, int32_t tilesY);
    void copyFrom(const Cache& other);

    static int32_t strideFor(int32_t tilesX) { return ((tilesX + 7) / 8 + 3) & ~3; }

  protected:
    Cache() = default;
};

// A cache sized to one bitmap (not owned): ceil(width / 64) x ceil(height / 64) tiles.
class FBitmap::CacheFBitmap : public FBitmap::Cache {
  public:
    FBitmap* bitmap;

    explicit CacheFBitmap(FBitmap* bitmap);
    CacheFBitmap(const CacheFBitmap& other) = default;
    // Resizes the map to the bitmap's current size, keeping what still fits.
    void onResize() override;
    int32_t memorySize() override { return mapBytes + 32; }
};

}  // namespace JQ
