// The redraw of a view cache: erase the inverted outlines, then render the dirty tiles band by
// band and blit each band with the overlays drawn over it.
#include <algorithm>
#include <vector>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/tiles/pix_blk8.h"
#include "engine/display/wdc/path_areas.h"
#include "engine/display/wdc/region_cache.h"
#include "engine/display/wdc/wdc.h"

namespace JQ {

namespace {

constexpr int32_t kBandMaxWidth = 2048;
constexpr int32_t kOverlayClipSpan = 2000;

// Reused from call to call so that a steady view does not allocate per redraw.
std::vector<uint8_t>& bandBuffer() {
    static std::vector<uint8_t> band(100);
    return band;
}

// The part of the view where overlays may be erased: the bitmap's extent within the active
// tiles, widened to at least 2000 pixels each way, moved by the origin.
BoundRect overlayClip(const RegionCache& cache, IntPoint origin) {
    const TileRange tiles = cache.activeRange();
    BoundRect visible;
    visible.set(tiles.left * kTileSide, tiles.top * kTileSide, tiles.right * kTileSide + 63,
                tiles.bottom * kTileSide + 63, false);
    const int32_t w = visible.right - visible.left;
    if (w < kOverlayClipSpan) {
        visible.left -= (kOverlayClipSpan - w) / 2;
        visible.right += (kOverlayClipSpan - w) / 2;
    }
    const int32_t h = visible.bottom - visible.top;
    if (h < kOverlayClipSpan) {
        visible.top -= (kOverlayClipSpan - h) / 2;
        visible.bottom += (kOverlayClipSpan - h) / 2;
    }
    BoundRect clip;
    clip.set(std::max(0, visible.left), std::max(0, visible.top),
             std::min(cache.viewWidth(), visible.right),
             std::min(cache.viewHeight(), visible.bottom), false);
    if (clip.left > clip.right || clip.top > clip.bottom) return BoundRect(origin);
    clip.offset(origin);
    return clip;
}

// Steps the scan one tile right, wrapping to the next row (and from the last row to the first).
// Returns whether the step stayed on the same row.
bool advance(IntPoint& p, const TileRange& tiles) {
    if (++p.x <= tiles.right) return true;
    p.x = tiles.left;
    if (++p.y > tiles.bottom) p.y = tiles.top;
    return false;
}

}  // namespace

void WDC::blitDib(IntPoint at, IntPoint origin, int32_t sourceWidth, int32_t sourceHeight,
                  int32_t destWidth, int32_t destHeight, int32_t stride,
                  std::span<const uint8_t> bits, RegionCache* overlays) {
    const IntPoint target{at.x + origin.x, at.y + origin.y};
    std::vector<TmpPolyPolygon> areas;
    if (overlays) overlays->pathAreas(areas);
    if (sourceWidth == destWidth && sourceHeight == destHeight && !areas.empty()) {
        // The paths' insides are inverted in the image before it goes on the context, so that
        // the outlines drawn over it afterwards invert the same pixels as anywhere else.
        std::vector<uint8_t> masked(bits.begin(), bits.end());
        invertPathAreas(masked, stride, sourceWidth, sourceHeight, at, areas);
        dc->setDibBits(target, sourceWidth, sourceHeight, stride, masked);
    } else if (sourceWidth == destWidth && sourceHeight == destHeight)
        dc->setDibBits(target, sourceWidth, sourceHeight, stride, bits);
    else
        dc->stretchDibBits(target, destWidth, destHeight, sourceWidth, sourceHeight, stride, bits);
    if (!overlays || (overlays->attachmentRowCount() == 0 && !overlays->hasPathOverlays())) return;
    // The overlays land on the blitted rectangle only, as if drawn into the image before it
    // was put on the context.
    SavedDCGuard guard(*this);
    dc->intersectClip(target.x, target.y, target.x + destWidth, target.y + destHeight);
    setDrawMode(2);
    const TmpPoint offset{float(origin.x), float(origin.y)};
    for (int32_t row = 0; row < overlays->attachmentRowCount(); ++row)
        if (const Array<GStroke*>* shapes = overlays->attachmentRow(row))
            drawShape(*shapes, offset, float(overlays->zoom()), 0xFFFFFF);
    overlays->drawPathOverlays(*this, origin);
    setDrawMode(1);
}

int32_t WDC::drawCacheRegion(IntPoint origin, ViewTileCache& viewCache, int32_t budget) {
    auto* cache = dynamic_cast<RegionCache*>(&viewCache);
    if (!cache) return 0;
    const TileRange tiles = cache->activeRange();
    const int32_t bandWidth =
        std::min(kBandMaxWidth, (cache->viewWidth() + kTileSide - 1) / kTileSide * kTileSide);
    const int32_t stride = dibStride(bandWidth);
    const float zoom = float(cache->zoom());
    const TmpPoint offset{float(origin.x), float(origin.y)};

    {
        SavedDCGuard guard(*this);
        setClip(overlayClip(*cache, origin));
        setDrawMode(2);
        if (Array<GStroke*>* shapes = cache->temporaryShapes()) {
            drawShape(*shapes, offset, zoom, 0);
            for (int32_t i = 0; i < shapes->size(); ++i) delete (*shapes)[i];
            shapes->removeRange(0, shapes->size());
        }
        cache->takePathOverlayChanges();
    }
    if (tiles.left > tiles.right || tiles.top > tiles.bottom) return 0;

    std::vector<uint8_t>& band = bandBuffer();
    if (band.size() != size_t(stride) * kTileSide) band.assign(size_t(stride) * kTileSide, 0);

    IntPoint& scan = cache->scanPosition;
    if (scan.x < tiles.left || scan.x > tiles.right || scan.y < tiles.top || scan.y > tiles.bottom)
        scan = {tiles.left, tiles.top};
    const IntPoint searchStart = scan;
    const int32_t start = JQGlobal::clock();
    int32_t drawn = 0;
    PixBlk8 rgb[3];
    while (JQGlobal::clock() < start + budget) {
        // The next dirty tile, row by row, not past where this call began.
        bool found = cache->isTileDirty(scan.x, scan.y);
        while (!found) {
            advance(scan, tiles);
            if (scan.x == searchStart.x && scan.y == searchStart.y) break;
            found = cache->isTileDirty(scan.x, scan.y);
        }
        if (!found) {
            scan = {tiles.left, tiles.top};
            break;
        }
        const IntPoint first = scan;
        int32_t count = 0;
        bool sameRow = true;
        do {
            for (PixBlk8& t : rgb) t.setUniform(0);
            cache->renderTile(scan.x, scan.y, rgb[0], rgb[1], rgb[2]);
            packRgbTilesToDib(band, rgb[0], rgb[1], rgb[2], stride, kTileSide, count * kTileSide,
                              0);
            ++count;
            sameRow = advance(scan, tiles);
            if (sameRow && (count + 1) * kTileSide <= bandWidth &&
                !cache->isTileDirty(scan.x, scan.y)) {
                sameRow = advance(scan, tiles);
                break;
            }
        } while (sameRow && (count + 1) * kTileSide <= bandWidth &&
                 !(scan.x == searchStart.x && scan.y == searchStart.y));
        drawn += count;
        const IntPoint at{first.x * kTileSide, first.y * kTileSide};
        const int32_t w = std::min(count * kTileSide, cache->viewWidth() - at.x);
        const int32_t h = std::min(kTileSide, cache->viewHeight() - at.y);
        if (w > 0 && h > 0) {
            // The rows below the band's height come first in the bottom-up buffer.
            const std::span<const uint8_t> rows(
                band.data() + size_t(kTileSide - h) * size_t(stride), size_t(h) * size_t(stride));
            blitDib(at, origin, w, h, w, h, stride, rows, cache);
        }
        if (scan.x == searchStart.x && scan.y == searchStart.y) break;
    }
    return drawn;
}

}  // namespace JQ
