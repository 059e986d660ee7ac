#pragma once
// A document view's cache over a layer tree: the dirty map of document tiles with a second map
// marked alongside it, the finished screen tiles kept per zoom, the checker background, the grid
// settings and the overlays drawn over the picture (vector paths, the path being edited and the
// one-shot feedback outlines of the tools). Listed in the display registry while it lives.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/bitmap/planes/bitmap_cache.h"
#include "engine/color/display/display_registry.h"
#include "engine/display/cache/path_view_tmp.h"
#include "engine/display/cache/rgb_tiles8.h"
#include "engine/display/cache/zoom_tile_store.h"

namespace JQ {

class PaintInput;

class CacheViewBase : public FBitmap::CacheFBitmap, public DisplayView {
  public:
    // The path being edited, shown over the picture; it also redraws the bitmap's views where
    // the path changes.
    class StrokeViewTmp : public FStroke::View {
      public:
        StrokeViewTmp(FStroke::Basis* path, FBitmap* bitmap, CacheViewBase& owner);
        void setShown(uint8_t flag) override;
        // Truncated to pixels and redrawn in every view of the bitmap.
        void rectChanged(const FRectF& rect) override;
        void setState(uint8_t flag) { state = flag; }

        uint8_t state = 0;
        FBitmap* bitmap;  // not owned
        CacheViewBase& owner;
        OverlayTrace trace;
    };

    // Registers the view and makes one path overlay per path of the tree root, in list order.
    explicit CacheViewBase(FBitmap* bitmap);
    ~CacheViewBase() override;

    // --- dirty maps: document tiles; every mark also reaches the second map ---
    void markRect(const BoundRect& pixels, bool flag) override;
    void markPoint(IntPoint pixel, bool flag) override;
    void markAll(bool flag) override;
    void markTileRect(const BoundRect& tiles, bool flag) override;
    void markTile(IntPoint tile, bool flag) override;
    bool isPlaneMarked(IntPoint tile) override { return secondMap->isMarked(tile); }
    // Redraw requests go to the second map only.
    void markPlaneRect(const BoundRect& pixels, bool flag) override;
    void markPlanePoint(IntPoint pixel, bool flag) override;
    void markPlaneAll(bool flag) override;
    void markPlaneTileRect(const BoundRect& tiles, bool flag) override;
    void markPlaneTile(IntPoint tile, bool flag) override;
    // Resized to the bitmap; the stored tiles are dropped.
    void onResize() override;
    double scale() override;
    int32_t memorySize() override;
    bool showsSelection() const { return showSelection; }

    // --- overlays ---
    // Feedback outlines: copies drawn once at the next redraw, then deleted.
    void addFeedbackObject(GStroke* object) override { addOverlay(*object); }
    void addFeedbackObjects(Array<GStroke*>& objects) override;
    int32_t addOverlay(const GStroke& outline);
    Array<GStroke*>& overlayList() { return overlays; }
    // Deletes every feedback outline; returns how many there were.
    int32_t clearOverlays();
    void addPathView(FStroke::Basis* path) override { insertPathView(-1, path); }
    // index 0 .. count; negative appends.
    void insertPathView(int32_t index, FStroke::Basis* path) override;
    void removePathView(FStroke::Basis* path) override;
    const FBitmap::AttachmentRow* attachmentRowAt(int32_t row) const;
    int32_t attachmentRows() const;

    // The look of the screen changed: stored tiles go, everything is redrawn.
    void displayChanged() override;

    // --- settings and input ---
    void setShowSelection(bool show);
    void setDrawOption(bool fill);
    // strokeLayer: a layer carrying the path being edited (its path), or null.
    void setStrokeView(FBitmap* strokeLayer);
    void setPathOverlayState(FStroke::Basis* path, bool state);
    // The path being edited shows its handles; every other path overlay shows its curves only.
    void setEditedPath(const FStroke::Basis* path);
    // The tag of the first anchored attachment outline whose screen rectangle, scaled back to the
    // document and moved to its anchor, holds the point; -1 for none.
    int32_t hitTestAttachments(TmpPoint point);
    void buttonDown(PaintInput& engine, int32_t buttons, TmpPoint point, int32_t a, int32_t b);
    void buttonUp(PaintInput& engine, int32_t buttons, TmpPoint point, int32_t a, int32_t b);
    void mouseMove(PaintInput& engine, int32_t buttons, TmpPoint point, int32_t a, int32_t b);
    void keyDown(PaintInput& engine, int32_t key, int32_t repeat, int32_t flags);
    void keyUp(PaintInput& engine, int32_t key, int32_t repeat, int32_t flags);

    // --- fields ---
    std::vector<std::unique_ptr<ZoomTileStore>> tileStores;  // one per zoom rendered at
    bool showRed = true, showGreen = true, showBlue = true;  // false: the channel shows 0
    Array<GStroke*> overlays;                                // owned
    int32_t zoomDivisor = 1;
    int32_t zoomMultiplier = 1;
    float gridX = 20.0f, gridY = 20.0f;  // document pixels
    bool showGrid = false;
    bool snapToGrid = false;
    bool showSelection = true;
    std::unique_ptr<FBitmap::CacheFBitmap> secondMap;  // document tiles to redraw
    RgbTiles8 background;                              // the checker at 8 bits
    bool fillPathOverlays = true;
    std::vector<std::unique_ptr<PathViewTmp>> pathOverlays;
    std::unique_ptr<StrokeViewTmp> strokeOverlay;
    FBitmap* strokeObject = nullptr;  // not owned

  protected:
    // Sets every path and stroke overlay to the scale.
    void setOverlayScale(double scale);

  private:
    // Hands the view's aids to the engine, runs the event, and takes them back.
    template <typename Event>
    void forward(PaintInput& engine, const Event& event);
};

}  // namespace JQ
