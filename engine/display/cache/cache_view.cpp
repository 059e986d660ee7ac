/*
 * Turns changes of the document into marks on 64-pixel screen tiles at the current zoom. Content
 * marks set the recompute and redraw maps, plane marks the redraw map alone, and outline marks the
 * outline and redraw maps. isTileDirty reads the redraw map alone, so whoever marks one of the
 * others must mark it too. Maps, scan position and priority rectangle belong to one zoom and size;
 * reset makes them anew for the constructor, setZoom and onResize.
 */
#include "engine/display/cache/cache_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace JQ {

namespace {

// Keeps rounding noise from moving an edge across a pixel: a left edge computed as 19.9999 still
// gives 20.
constexpr float kScreenEpsilon = 0.001f;

int32_t screenEdge(double v) {
    return static_cast<int32_t>(std::trunc(v));
}

BoundRect normalizedRect(const BoundRect& r) {
    BoundRect out;
    out.assign(r, true);
    return out;
}

// The pixel rectangle of a tile rectangle: tile x 64 to tile x 64 + 63.
BoundRect pixelsOfTiles(const BoundRect& tiles) {
    const BoundRect t = normalizedRect(tiles);
    BoundRect px;
    px.set(t.left * 64, t.top * 64, t.right * 64 + 63, t.bottom * 64 + 63, false);
    px.setValid(t.valid());
    return px;
}

BoundRect oneTile(IntPoint t) {
    return BoundRect(t);
}

std::unique_ptr<FBitmap::Cache> screenMap(int32_t across, int32_t down, bool dirty) {
    auto map = std::make_unique<FBitmap::Cache>(across, down);
    map->markAll(dirty);
    return map;
}

// Calls fn on every tile set in the map, row by row. The outline maps are walked at every step
// of the selection's animation: whole words without a mark are passed over, so a step costs a
// read per 32 tiles, not a test per tile.
template <typename Fn>
void forEachMarked(FBitmap::Cache& map, const Fn& fn) {
    for (int32_t y = 0; y < map.tilesY; ++y) {
        const uint8_t* row = map.map + static_cast<size_t>(y) * static_cast<size_t>(map.stride);
        // The row is read in words of 4 bytes, so the stride must be a multiple of 4 or the last
        // read would run past the row.
        for (int32_t word = 0; word < map.stride; word += 4) {
            uint32_t bits = 0;
            std::memcpy(&bits, row + word, 4);
            if (bits == 0) continue;
            for (int32_t byte = word; byte < word + 4; ++byte)
                for (int32_t bit = 0; bit < 8 && row[byte]; ++bit) {
                    const int32_t x = byte * 8 + bit;
                    // The highest bit is the leftmost tile: tile 37 is byte 4, bit 5, mask 0x04.
                    // Bits beyond tilesX are padding and are passed over even when set.
                    if (x < map.tilesX && (row[byte] & (0x80 >> bit))) fn(IntPoint{x, y});
                }
        }
    }
}

}  // namespace

void markScreenRect(FBitmap::Cache& map, const BoundRect& px, bool flag) {
    BoundRect tiles;
    tiles.set(px.left / 64, px.top / 64, px.right / 64, px.bottom / 64, false);
    tiles.setValid(px.valid());
    map.markTileRect(tiles, flag);
}

CacheView::CacheView(FBitmap* root)
    : CacheViewBase(root), FBFreeBlk(root, 1.0, 1.0, false, false, true) {
    zoomValue = 1.0;
    reset();
    displayTransform = 0;
    gamutWarning = false;
    directReduction = true;
    warningColor.reset(0, 0xFFFF, 0);
}

CacheView::~CacheView() = default;

BoundRect CacheView::screenRectOf(const BoundRect& pixels, bool widen) const {
    BoundRect r = pixels;
    if (r.valid()) r.normalize();
    // One document pixel on each side, added before scaling, so at zoom 4 the result grows by 4
    // screen pixels a side.
    if (widen) {
        --r.left;
        --r.top;
        ++r.right;
        ++r.bottom;
    }
    const double z = zoomValue;
    BoundRect s;
    // The right and bottom edges err outward: at zoom 0.5, pixels 0 to 2 reach 1.5 on the screen
    // and give 0 to 2.
    s.set(screenEdge(r.left * z + kScreenEpsilon), screenEdge(r.top * z + kScreenEpsilon),
          screenEdge((r.right + 1) * z + 1 - kScreenEpsilon),
          screenEdge((r.bottom + 1) * z + 1 - kScreenEpsilon), false);
    return s;
}

// Gives the same edges as screenRectOf for a single pixel, but looks at smooth itself: pixel 10 at
// zoom 2 gives 20 to 22, and 18 to 24 with smoothing.
BoundRect CacheView::screenRectOfPoint(IntPoint p) const {
    const double z = zoomValue;
    double x0 = p.x * z;
    double y0 = float(p.y * z);
    double x1 = float((p.x + 1) * z);
    double y1 = float((p.y + 1) * z);
    if (smooth) {
        x0 -= z;
        y0 -= z;
        x1 += z;
        y1 += z;
    }
    BoundRect s;
    s.set(screenEdge(x0 + kScreenEpsilon), screenEdge(y0 + kScreenEpsilon),
          screenEdge(x1 + 1 - kScreenEpsilon), screenEdge(y1 + 1 - kScreenEpsilon), false);
    return s;
}

// --- content marks ---

void CacheView::markRect(const BoundRect& px, bool flag) {
    // Content marks invalidate the slots whatever flag is; the plane marks further down leave them
    // alone.
    invalidateSlots();
    const BoundRect s = screenRectOf(px, smooth);
    markScreenRect(*recomputeMap, s, flag);
    markScreenRect(*redrawMap, s, flag);
}

void CacheView::markPoint(IntPoint px, bool flag) {
    invalidateSlots();
    const BoundRect s = screenRectOfPoint(px);
    markScreenRect(*recomputeMap, s, flag);
    markScreenRect(*redrawMap, s, flag);
}

void CacheView::markAll(bool flag) {
    // The base constructor marks its own map before the screen maps exist.
    if (!recomputeMap) {
        CacheViewBase::markAll(flag);
        return;
    }
    invalidateSlots();
    recomputeMap->markAll(flag);
    redrawMap->markAll(flag);
}

void CacheView::markTileRect(const BoundRect& tiles, bool flag) {
    // Document tiles need not line up with screen tiles, so the mark goes by way of pixels. At
    // zoom 0.5 without smoothing, document tile 3 is pixels 192 to 255, screen pixels 96 to 128,
    // screen tiles 1 and 2.
    markRect(pixelsOfTiles(tiles), flag);
}

void CacheView::markTile(IntPoint t, bool flag) {
    invalidateSlots();
    markTileRect(oneTile(t), flag);
}

// --- redraw only ---

void CacheView::markPlaneRect(const BoundRect& px, bool flag) {
    markScreenRect(*redrawMap, screenRectOf(px, smooth), flag);
}

void CacheView::markPlanePoint(IntPoint px, bool flag) {
    markScreenRect(*redrawMap, screenRectOfPoint(px), flag);
}

void CacheView::markPlaneAll(bool flag) {
    if (redrawMap) redrawMap->markAll(flag);
}

void CacheView::markPlaneTileRect(const BoundRect& tiles, bool flag) {
    markPlaneRect(pixelsOfTiles(tiles), flag);
}

void CacheView::markPlaneTile(IntPoint t, bool flag) {
    markPlaneTileRect(oneTile(t), flag);
}

// --- outlines ---

void CacheView::onTreeRect(const BoundRect& px, bool flag) {
    // Outline marks are not widened for smoothing, and the recompute map is left alone, so the
    // picture is not composed again.
    const BoundRect s = screenRectOf(px, false);
    markScreenRect(*outlineMap, s, flag);
    markScreenRect(*redrawMap, s, flag);
}

void CacheView::onTreeValue(int32_t value) {
    outlineMap->markAll(value != 0);
    redrawMap->markAll(value != 0);
}

void CacheView::refreshOutlines() {
    forEachMarked(*selectionTiles, [this](IntPoint t) { redrawMap->markTile(t, true); });
    forEachMarked(*editTiles, [this](IntPoint t) { redrawMap->markTile(t, true); });
}

void CacheView::shiftOutlines(int32_t dx, int32_t dy) {
    auto shifted = [dx, dy](IntPoint t) {
        BoundRect r;
        // A shifted tile can straddle two tiles each way, hence a rectangle. floorDiv matters for
        // negative positions: tile 0 moved by -10 covers -1 to 0, where division toward zero would
        // give 0 alone.
        r.set(floorDiv(64 * t.x + dx, 64), floorDiv(64 * t.y + dy, 64),
              floorDiv(64 * t.x + dx + 63, 64), floorDiv(64 * t.y + dy + 63, 64), false);
        return r;
    };
    forEachMarked(*selectionTiles, [&](IntPoint t) {
        redrawMap->markTileRect(shifted(t), true);
        outlineMap->markTileRect(shifted(t), true);
    });
    forEachMarked(*editTiles, [&](IntPoint t) { redrawMap->markTileRect(shifted(t), true); });
}

void CacheView::onResize() {
    CacheViewBase::onResize();
    reset();
}

// --- geometry and settings ---

void CacheView::reset() {
    configure();
    // The document map counts tiles of the bitmap, rounded up (65 pixels take 2), while the screen
    // maps below use the grid of the zoomed view.
    resizeDirtyMap((bitmap->width + 63) / 64, (bitmap->height + 63) / 64);
    const int32_t across = tilesAcross(), down = tilesDown();
    // These three start marked so that everything is made once; the two after them start empty, as
    // no outline is recorded yet.
    recomputeMap = screenMap(across, down, true);
    redrawMap = screenMap(across, down, true);
    outlineMap = screenMap(across, down, true);
    selectionTiles = screenMap(across, down, false);
    editTiles = screenMap(across, down, false);
    scanPosition = {0, 0};
    priority = {0, 0, across - 1, down - 1};
}

void CacheView::setPriorityRect(int32_t l, int32_t t, int32_t r, int32_t b) {
    const int32_t across = tilesAcross(), down = tilesDown();
    // With 5 tiles, 9 becomes 4 and -2 becomes 0; a grid without tiles gives 0, not -1.
    auto clampTo = [](int32_t v, int32_t count) { return std::max(0, std::min(v, count - 1)); };
    priority = {clampTo(l, across), clampTo(t, down), clampTo(r, across), clampTo(b, down)};
    // A position still inside is kept, so the scan goes on from there; each axis is corrected on
    // its own.
    if (scanPosition.x < priority.left || scanPosition.x > priority.right)
        scanPosition.x = priority.left;
    if (scanPosition.y < priority.top || scanPosition.y > priority.bottom)
        scanPosition.y = priority.top;
}

void CacheView::setZoom(double z) {
    // Compared exactly; a repeated zoom keeps the marks and the scan position, which reset would
    // throw away.
    if (z == zoomValue) return;
    zoomValue = z;
    scaleX = scaleY = z;
    configure();
    // The overlays hold their own copy of the scale and would keep the old one otherwise.
    setOverlayScale(z);
    reset();
}

void CacheView::setSmooth(bool on) {
    if (on == smooth) return;
    setOption(on);
    markAll(true);
}

void CacheView::setDirectReduction(bool direct) {
    if (direct == directReduction) return;
    directReduction = direct;
    markAll(true);
}

void CacheView::setDisplayTransform(int32_t transform) {
    if (transform == -1 || transform == displayTransform) return;
    displayTransform = transform;
    markAll(true);
}

void CacheView::setGamutWarning(bool on) {
    if (on == gamutWarning) return;
    gamutWarning = on;
    markAll(true);
}

void CacheView::setWarningColor(uint16_t red, uint16_t green, uint16_t blue) {
    warningColor.reset(red, green, blue);
    markAll(true);
}

void CacheView::setGridSpacing(float x, float y) {
    gridX = x;
    gridY = y;
    markPlaneAll(true);
}

void CacheView::setShowGrid(bool show) {
    showGrid = show;
    markPlaneAll(true);
}

// --- the device-context wrapper's view ---

bool CacheView::isTileDirty(int32_t tx, int32_t ty) const {
    return redrawMap->isMarked({tx, ty});
}

void CacheView::renderTile(int32_t tx, int32_t ty, PixBlk8& red, PixBlk8& green, PixBlk8& blue) {
    RgbTiles8 out;
    renderTile(IntPoint{tx, ty}, out);
    red = out.r();
    green = out.g();
    blue = out.b();
}

void CacheView::markDirty(const BoundRect& viewPixels) {
    // The rectangle is already in screen pixels, so no zoom is applied.
    markScreenRect(*redrawMap, viewPixels, true);
}

}  // namespace JQ
