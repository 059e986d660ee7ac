#pragma once
// The view cache of a document window: the zoom engine over the tree, the screen-tile maps that
// drive the progressive redraw (recompose, redraw, selection outline, and where outlines lie),
// the scan position and priority rectangle of that redraw, and the composite settings (direct
// reduction, display transform, gamut warning). Content marks arrive in document pixels and go
// to the screen tiles they cover at the zoom.

#include <cstdint>
#include <memory>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/display/cache/cache_view_base.h"
#include "engine/display/wdc/region_cache.h"
#include "engine/display/zoom/fb_free_blk.h"

namespace JQ {

class CacheView : public CacheViewBase, public FBFreeBlk, public RegionCache {
  public:
    // Zoom 1, smoothing off, direct reduction on, warning colour pure green.
    explicit CacheView(FBitmap* root);
    ~CacheView() override;

    // --- content marks (document pixels): recompose and redraw the covered screen tiles ---
    void markRect(const BoundRect& pixels, bool flag) override;
    void markPoint(IntPoint pixel, bool flag) override;
    void markAll(bool flag) override;
    void markTileRect(const BoundRect& tiles, bool flag) override;
    void markTile(IntPoint tile, bool flag) override;
    // --- redraw only ---
    void markPlaneRect(const BoundRect& pixels, bool flag) override;
    void markPlanePoint(IntPoint pixel, bool flag) override;
    void markPlaneAll(bool flag) override;
    void markPlaneTileRect(const BoundRect& tiles, bool flag) override;
    void markPlaneTile(IntPoint tile, bool flag) override;
    // --- selection outlines: rebuilt and redrawn ---
    void onTreeRect(const BoundRect& pixels, bool flag) override;
    void onTreeValue(int32_t value) override;
    // Tiles holding an outline are redrawn (the outline animates or goes away).
    void refreshHook() override { refreshOutlines(); }
    void followUpHook() override { refreshOutlines(); }
    void stepHook() override { refreshOutlines(); }
    void refreshOutlines();
    // The outline tiles seen moved by a screen offset are rebuilt and redrawn there.
    void shiftOutlines(int32_t dx, int32_t dy);
    void markSecondRect(const BoundRect& pixels, bool flag) { secondMap->markRect(pixels, flag); }
    void onResize() override;
    double scale() override { return zoomValue; }

    // After a change of the image size, the zoom or the engine's geometry: new screen maps,
    // scan from the top left over the whole grid.
    void reset();
    // Screen tiles, clamped into the grid; the scan position is brought inside.
    void setPriorityRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The application's zoom change: engine, overlays, reset. The same zoom does nothing.
    void setZoom(double zoom);
    // Settings that change the composite recompose everything; grid settings redraw.
    void setSmooth(bool smooth);
    void setDirectReduction(bool direct);
    void setDisplayTransform(int32_t transform);  // -1: no change
    void setGamutWarning(bool on);
    void setWarningColor(uint16_t red, uint16_t green, uint16_t blue);
    void setGridSpacing(float x, float y);
    void setShowGrid(bool show);
    void setSnapToGrid(bool snap) { snapToGrid = snap; }

    // One screen tile into out, ready to blit; the tile's map bits are brought up to date.
    void renderTile(IntPoint tile, RgbTiles8& out);
    // Lattice points of the grid inverted in three 8-bit planes of width x height samples
    // (row stride = width) whose top-left is the screen pixel origin.
    void drawGrid(IntPoint origin, int32_t width, int32_t height, uint8_t* const planes[3]) const;
    void drawGridOnTiles(IntPoint origin, RgbTiles8& tiles) const;

    // --- the device-context wrapper's view of the cache ---
    double zoom() override { return zoomValue; }
    int32_t columns() const override { return tilesAcross(); }
    int32_t rows() const override { return tilesDown(); }
    TileRange activeRange() const override { return priority; }
    void setActiveRange(const TileRange& r) override {
        setPriorityRect(r.left, r.top, r.right, r.bottom);
    }
    int32_t viewWidth() const override { return targetWidth; }
    int32_t viewHeight() const override { return targetHeight; }
    bool isTileDirty(int32_t tx, int32_t ty) const override;
    void renderTile(int32_t tx, int32_t ty, PixBlk8& red, PixBlk8& green, PixBlk8& blue) override;
    void markDirty(const BoundRect& viewPixels) override;
    Array<GStroke*>* temporaryShapes() override { return &overlays; }
    int32_t attachmentRowCount() const override { return attachmentRows(); }
    const Array<GStroke*>* attachmentRow(int32_t row) const override {
        return attachmentRowAt(row);
    }
    bool hasPathOverlays() const override { return !pathOverlays.empty() || strokeOverlay; }
    void drawPathOverlays(WDC& dc, IntPoint origin) override;
    // While the cache fills its path overlays: the shown paths' areas, the edited layer's too.
    void pathAreas(std::vector<TmpPolyPolygon>& out) override;
    void takePathOverlayChanges() override;

    // --- fields ---
    TileRange priority;  // screen tiles searched by the progressive redraw
    double zoomValue = 1.0;
    bool directReduction = true;  // zooms below 1 composite through the tree's own reduction
    int32_t displayTransform = 0;
    bool gamutWarning = false;
    RgbTiles warningColor;
    std::unique_ptr<FBitmap::Cache> recomputeMap;
    std::unique_ptr<FBitmap::Cache> redrawMap;
    std::unique_ptr<FBitmap::Cache> outlineMap;      // selection outline to rebuild
    std::unique_ptr<FBitmap::Cache> selectionTiles;  // tiles holding a selection outline
    std::unique_ptr<FBitmap::Cache> editTiles;       // tiles holding an edit outline

  private:
    // Marks dirty the screen pixels of what the overlay drew last and draws now, when it changed.
    void retrace(FStroke::View& overlay, OverlayTrace& trace, bool handles);
    // Document pixels to the screen rectangle they cover, widened by a pixel when smoothing.
    BoundRect screenRectOf(const BoundRect& pixels, bool widen) const;
    BoundRect screenRectOfPoint(IntPoint pixel) const;
};

// The screen map's mark of a screen-pixel rectangle: divided by 64 toward zero, then clipped.
void markScreenRect(FBitmap::Cache& map, const BoundRect& screenPixels, bool flag);

}  // namespace JQ
