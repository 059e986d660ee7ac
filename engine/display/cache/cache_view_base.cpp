/*
 * Keeps a document view's two tile maps, its stored screen tiles and the overlays drawn over the
 * picture. A content mark goes to both maps and a plane mark to the second alone, so the first
 * still tells where the content changed. Overlays that are shown or hidden ask for a redraw
 * through the view's markPlaneAll, which a derived class can send to its own maps. Input events
 * pass through forward, which lends the engine the grid and an overlay for one event.
 */
#include "engine/display/cache/cache_view_base.h"

#include <algorithm>

#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/cache/view_input.h"
#include "engine/display/display_settings.h"
#include "engine/display/wdc/outline_shapes.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

namespace {

// Null for a missing bitmap and for a root of another type; callers then go without the root's
// paths or its refresh.
FBitmapRoot* viewTreeRoot(FBitmap* bitmap) {
    return bitmap ? dynamic_cast<FBitmapRoot*>(bitmap->root) : nullptr;
}

IntPoint viewTileOf(IntPoint px) {
    return {px.x / 64, px.y / 64};
}

}  // namespace

PathViewTmp::PathViewTmp(FStroke::Basis* p, CacheViewBase& cache) : View(p, 0), owner(cache) {
    scale = owner.scale();
    if (path) shown = path->shown;
}

void PathViewTmp::setShown(uint8_t flag) {
    View::setShown(flag);
    owner.markPlaneAll(true);
}

CacheViewBase::StrokeViewTmp::StrokeViewTmp(FStroke::Basis* p, FBitmap* b, CacheViewBase& cache)
    : View(p, 0), bitmap(b), owner(cache) {
    scale = owner.scale();
    if (path) shown = path->shown;
}

void CacheViewBase::StrokeViewTmp::setShown(uint8_t flag) {
    View::setShown(flag);
    owner.markPlaneAll(true);
}

void CacheViewBase::StrokeViewTmp::rectChanged(const FRectF& rect) {
    View::rectChanged(rect);
    if (bitmap && rect.valid()) bitmap->broadcastToDependents(pixelRectOf(rect), true);
}

CacheViewBase::CacheViewBase(FBitmap* b)
    : CacheFBitmap(b), secondMap(std::make_unique<FBitmap::CacheFBitmap>(b)) {
    const RgbTiles& checker = displayColorTables();
    background.r().convertFrom16(checker.r);
    background.g().convertFrom16(checker.g);
    background.b().convertFrom16(checker.b);
    active = 1;
    if (FBitmapRoot* root = viewTreeRoot(bitmap)) {
        for (int32_t i = 0; i < root->paths.count; ++i) {
            pathOverlays.push_back(std::make_unique<PathViewTmp>(root->paths[i], *this));
            // The derived part of the view does not exist yet, so the overlays cannot learn its
            // zoom here; setOverlayScale brings it later.
            pathOverlays.back()->scale = 1.0;
        }
    }
    ensureDisplayTables();
    // Registration comes last, so the registry lists the view once its members and the display
    // tables are set up.
    addDisplayView(this);
}

CacheViewBase::~CacheViewBase() {
    // The view leaves the registry before anything is freed. clearOverlays is needed because
    // overlays holds plain owned pointers; the path and stroke overlays free themselves.
    removeDisplayView(this);
    clearOverlays();
}

// --- document-tile maps ---

void CacheViewBase::markRect(const BoundRect& px, bool flag) {
    BoundRect tiles;
    tiles.set(px.left / 64, px.top / 64, px.right / 64, px.bottom / 64, false);
    tiles.setValid(px.valid());
    // The qualified call passes over this class's markTileRect, which would also mark the second
    // map with whole tiles; that map gets the exact pixels below.
    Cache::markTileRect(tiles, flag);
    secondMap->markRect(px, flag);
}

void CacheViewBase::markPoint(IntPoint px, bool flag) {
    Cache::markTile(viewTileOf(px), flag);
    secondMap->markPoint(px, flag);
}

void CacheViewBase::markAll(bool flag) {
    Cache::markAll(flag);
    // The base constructor marks through here before the second map exists.
    if (secondMap) secondMap->markAll(flag);
}

void CacheViewBase::markTileRect(const BoundRect& tiles, bool flag) {
    Cache::markTileRect(tiles, flag);
    secondMap->markTileRect(tiles, flag);
}

void CacheViewBase::markTile(IntPoint t, bool flag) {
    Cache::markTile(t, flag);
    secondMap->markTile(t, flag);
}

void CacheViewBase::markPlaneRect(const BoundRect& px, bool flag) {
    secondMap->markRect(px, flag);
}

void CacheViewBase::markPlanePoint(IntPoint px, bool flag) {
    secondMap->markPoint(px, flag);
}

void CacheViewBase::markPlaneAll(bool flag) {
    secondMap->markAll(flag);
}

void CacheViewBase::markPlaneTileRect(const BoundRect& tiles, bool flag) {
    secondMap->markTileRect(tiles, flag);
}

void CacheViewBase::markPlaneTile(IntPoint t, bool flag) {
    secondMap->markTile(t, flag);
}

void CacheViewBase::onResize() {
    CacheFBitmap::onResize();
    secondMap->onResize();
    // Tiles stored at the old size no longer fit the picture.
    tileStores.clear();
}

double CacheViewBase::scale() {
    // The multiplier counts only while the divisor is 1: multiplier 3 then gives 3.0, but divisor
    // 4 gives 0.25 whatever the multiplier.
    return zoomDivisor == 1 ? double(zoomMultiplier) : 1.0 / zoomDivisor;
}

int32_t CacheViewBase::memorySize() {
    return mapBytes + secondMap->memorySize() + 32 + overlays.count * 4;
}

void CacheViewBase::displayChanged() {
    // Stored tiles carry the old look, so they go before the redraw is asked for. The content is
    // unchanged, so the first map is left alone.
    tileStores.clear();
    markPlaneAll(true);
}

// --- overlays ---

int32_t CacheViewBase::addOverlay(const GStroke& outline) {
    // The list owns this copy and the caller keeps its outline. Placement is copied in a step of
    // its own after the clone.
    GStroke* copy = outline.clone();
    copy->copyPlacement(outline);
    overlays.add(copy);
    return overlays.count;
}

void CacheViewBase::addFeedbackObjects(Array<GStroke*>& objects) {
    for (int32_t i = 0; i < objects.count; ++i)
        if (objects[i]) addOverlay(*objects[i]);
}

int32_t CacheViewBase::clearOverlays() {
    const int32_t before = overlays.count;
    // The outlines are deleted first, since emptying the list would lose their pointers.
    for (int32_t i = 0; i < overlays.count; ++i) delete overlays[i];
    overlays.removeRange(0, -1);
    return before;
}

void CacheViewBase::insertPathView(int32_t index, FStroke::Basis* path) {
    if (!path) return;
    auto overlay = std::make_unique<PathViewTmp>(path, *this);
    overlay->scale = scale();
    const auto count = static_cast<int32_t>(pathOverlays.size());
    // With 3 overlays, -1, 3 and 7 all append at 3, while 1 puts the new overlay before the
    // present second one.
    const int32_t at = (index < 0 || index > count) ? count : index;
    pathOverlays.insert(pathOverlays.begin() + at, std::move(overlay));
    markPlaneAll(true);
}

void CacheViewBase::removePathView(FStroke::Basis* path) {
    if (!path || !viewTreeRoot(bitmap)) return;
    // The overlay is found by the path's address; the first match goes, and without a match
    // nothing is redrawn.
    auto it = std::find_if(pathOverlays.begin(), pathOverlays.end(),
                           [path](const auto& o) { return o->path == path; });
    if (it == pathOverlays.end()) return;
    pathOverlays.erase(it);
    markPlaneAll(true);
}

const FBitmap::AttachmentRow* CacheViewBase::attachmentRowAt(int32_t row) const {
    // A row outside the list gives null; otherwise the result points into the bitmap's own array.
    if (!bitmap || row < 0 || row >= bitmap->attachmentRows.count) return nullptr;
    return &bitmap->attachmentRows.data[row];
}

int32_t CacheViewBase::attachmentRows() const {
    return bitmap ? bitmap->attachmentRows.count : 0;
}

void CacheViewBase::setOverlayScale(double s) {
    for (auto& o : pathOverlays) o->scale = s;
    if (strokeOverlay) strokeOverlay->scale = s;
}

// --- settings ---

void CacheViewBase::setShowSelection(bool show) {
    if (show == showSelection) return;
    // Switching off: the outlines must be erased from the screen first.
    if (!show) {
        if (FBitmapRoot* root = viewTreeRoot(bitmap)) root->broadcastViewRefresh();
    }
    showSelection = show;
}

void CacheViewBase::setDrawOption(bool fill) {
    if (fill == fillPathOverlays) return;
    markPlaneAll(true);
    fillPathOverlays = fill;
}

void CacheViewBase::setStrokeView(FBitmap* strokeLayer) {
    if (strokeLayer == strokeObject) return;
    // The old overlay goes in every case. A layer without a path is remembered but gets no
    // overlay, and null leaves the view without one.
    strokeOverlay.reset();
    strokeObject = strokeLayer;
    if (strokeLayer && strokeLayer->path)
        strokeOverlay = std::make_unique<StrokeViewTmp>(strokeLayer->path, bitmap, *this);
    markPlaneAll(true);
}

void CacheViewBase::setPathOverlayState(FStroke::Basis* path, bool state) {
    const auto want = static_cast<uint8_t>(state ? 1 : 0);
    for (auto& o : pathOverlays) {
        if (o->path == path && o->state != want) {
            o->setState(want);
            markPlaneAll(true);
            return;
        }
    }
}

// A null path turns the state of every overlay to 0.
void CacheViewBase::setEditedPath(const FStroke::Basis* path) {
    // No full redraw: each overlay's trace redraws where its handles were or are now.
    for (auto& o : pathOverlays) o->setState(path && o->path == path ? 1 : 0);
    if (strokeOverlay) strokeOverlay->setState(path && strokeOverlay->path == path ? 1 : 0);
}

// --- input ---

int32_t CacheViewBase::hitTestAttachments(TmpPoint p) {
    // Handles keep their size on screen: their rectangles shrink with the zoom.
    const auto zoom = float(scale());
    // Rows are searched in order and the first hit wins; without a bitmap there are no rows and
    // the result is -1.
    for (int32_t row = 0; row < attachmentRows(); ++row) {
        const FBitmap::AttachmentRow* items = attachmentRowAt(row);
        const int32_t hit =
            findOutlineHandle({items->data, static_cast<size_t>(items->count)}, p, zoom);
        if (hit >= 0) return hit;
    }
    return -1;
}

template <typename Event>
void CacheViewBase::forward(PaintInput& engine, const Event& event) {
    // Of the path overlays, the engine is lent the first alone, as a plain pointer.
    if (!pathOverlays.empty()) engine.setDrafterOverlay(pathOverlays.front().get());
    engine.setGrid(gridX, gridY, snapToGrid);
    event();
    // The aids are taken back at once: the overlay may be deleted before the next event, and the
    // engine must not keep a pointer to it.
    engine.setGrid(1.0f, 1.0f, false);
    engine.setDrafterOverlay(nullptr);
}

void CacheViewBase::buttonDown(PaintInput& engine, int32_t buttons, TmpPoint p, int32_t a,
                               int32_t b) {
    // The handle under the point is looked up just before the engine gets the event; -1 tells it
    // there is none.
    forward(engine, [&] { engine.buttonDown(buttons, p, a, b, hitTestAttachments(p)); });
}

void CacheViewBase::buttonUp(PaintInput& engine, int32_t buttons, TmpPoint p, int32_t a,
                             int32_t b) {
    forward(engine, [&] { engine.buttonUp(buttons, p, a, b, hitTestAttachments(p)); });
}

void CacheViewBase::mouseMove(PaintInput& engine, int32_t buttons, TmpPoint p, int32_t a,
                              int32_t b) {
    forward(engine, [&] { engine.mouseMove(buttons, p, a, b, hitTestAttachments(p)); });
}

void CacheViewBase::keyDown(PaintInput& engine, int32_t key, int32_t repeat, int32_t flags) {
    // Key events carry no point, so no handle is looked up.
    forward(engine, [&] { engine.keyDown(key, repeat, flags); });
}

void CacheViewBase::keyUp(PaintInput& engine, int32_t key, int32_t repeat, int32_t flags) {
    forward(engine, [&] { engine.keyUp(key, repeat, flags); });
}

}  // namespace JQ
