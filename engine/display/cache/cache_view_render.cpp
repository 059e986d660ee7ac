// One screen tile of a view: the stored finished tile when it is still good, else the composite
// at the zoom through the colour steps of the display; then the background, the darkening over
// floating bitmaps, the outlines and the grid.
#include <cmath>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/tiles/tile_color_convert.h"
#include "engine/display/cache/cache_view.h"
#include "engine/display/display_settings.h"
#include "engine/tree/render/overlays.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_root.h"

namespace JQ {

namespace {

// Shared by every view: one render runs at a time.
struct ViewRenderScratch {
    PixBlk16 colour16[3];
    PixBlk16 coverage16;
    PixBlk8 colour8[3];
    PixBlk8 coverage8;
    PixBlk1 editOutline;
    PixBlk1 selectionOutline;
    PixBlk8 black[3];
};

// One set of tiles is built on first use and kept between renders, so a render finds the previous
// tile's contents here and must set each tile before reading it.
ViewRenderScratch& viewRenderScratch() {
    static ViewRenderScratch scratch;
    return scratch;
}

// A tile can be set through its uniform value alone, so the bits and the value are both asked.
bool outlineShows(const PixBlk1& outline) {
    return outline.hasBits() || outline.value != 0;
}

// Out-of-gamut colours become the warning colour, or the display transform is applied.
void applyGamutOrTransform(const CacheView& view, PixBlk16 rgb[3]) {
    // The warning applies only while displayTransform is 0; with any other value the transform
    // runs even if gamutWarning is on.
    if (view.gamutWarning && view.displayTransform == 0) {
        PixBlk16 mask;
        buildInGamutMask(rgb[0], rgb[1], rgb[2], mask);
        // The mask arrives marking samples in gamut; inverted, it selects the ones to replace.
        // Uniform results settle the whole tile without mixing: 0 keeps the picture, 0xFFFF swaps
        // in the warning tiles.
        mask.invert();
        if (mask.isUniform(0)) return;
        if (mask.isUniform(0xFFFF)) {
            rgb[0] = view.warningColor.r;
            rgb[1] = view.warningColor.g;
            rgb[2] = view.warningColor.b;
            return;
        }
        const PixBlk16& w = view.warningColor.r;
        rgb[0].copyUnderMask(w.data, w.value, mask);
        rgb[1].maskedMix(view.warningColor.g, mask);
        rgb[2].maskedMix(view.warningColor.b, mask);
        return;
    }
    applyDisplayTransform(rgb[0], rgb[1], rgb[2], view.displayTransform);
}

}  // namespace

// Works in two stages. The first loads or computes colour, coverage and outlines, which are kept
// in the store; the second lays them over the background with the current view switches and is
// repeated on every call.
void CacheView::renderTile(IntPoint tile, RgbTiles8& out) {
    FBitmap& root = *bitmap;
    ViewRenderScratch& s = viewRenderScratch();

    ZoomTileStore* store = nullptr;
    for (auto& candidate : tileStores) {
        // Exact comparison of doubles works because a store keeps the very zoomValue it was made
        // with. Each new zoom therefore gets a store of its own.
        if (candidate->level == 1 && candidate->zoom == zoomValue) {
            store = candidate.get();
            break;
        }
    }
    if (!store) {
        tileStores.push_back(std::make_unique<ZoomTileStore>(root, 1, zoomValue));
        store = tileStores.back().get();
    }

    s.coverage8.setUniform(0);
    const IntPoint origin{tile.x * 64, tile.y * 64};
    // The scale travels as a pair: whole-step modes pass factor as step with z 0, other modes pass
    // step 0 with the zoom in z.
    const bool wholeStep = mode == ZoomMode::Copy || mode == ZoomMode::WholeReduce;
    const bool direct = directReduction && zoomValue < 1 && mode != ZoomMode::WholeReduce;
    const int32_t step = wholeStep ? factor : 0;
    const float z = wholeStep ? 0.0f : float(zoomValue);
    // Null outside the grid: such a tile is still rendered, but nothing is stored, so it is
    // computed again on every call.
    DisplaySlot* slot = store->slotAt(tile);

    bool outlineStored = false;
    if (!recomputeMap->isMarked(tile) && slot && !slot->empty()) {
        for (int p = 0; p < 3; ++p) DisplayPoolEntry::loadTile8(*slot, s.colour8[p], p);
        DisplayPoolEntry::loadTile8(*slot, s.coverage8, 3);
        DisplayPoolEntry::loadTile1(*slot, s.editOutline, 0);
        // The selection outline has its own mark, so a changed selection rebuilds only this plane
        // while colour and coverage still come from the store. A failed load also leads to a
        // rebuild.
        outlineStored = !outlineMap->isMarked(tile) &&
                        DisplayPoolEntry::loadTile1(*slot, s.selectionOutline, 1);
    } else {
        for (PixBlk8& c : s.colour8) c.setUniform(0);
        RgbTiles composite;
        // This test is wider than direct: it also takes zoom 1 and whole reductions, whose
        // outlines still go through renderCoverageBits.
        if (directReduction && zoomValue <= 1)
            JQ::renderTile(root, composite, s.coverage16, origin, step, z);
        else
            renderRGB(origin, composite, s.coverage16);
        s.colour16[0] = composite.r;
        s.colour16[1] = composite.g;
        s.colour16[2] = composite.b;
        const int32_t kind = root.getChannelColors().colorKind();
        if (kind != 1 && kind != 3) applyGamutOrTransform(*this, s.colour16);
        // Two routes to 8 bits: dither first and correct the 8-bit result, or correct during the
        // conversion itself.
        if (displayAltConversion()) {
            convertRgbTiles16To8Dithered(s.colour16, s.colour8);
            correctRgbTiles8(s.colour8, displayModeCurrent);
        } else {
            convertRgbTiles16To8Corrected(s.colour16, s.colour8, displayModeCurrent);
        }
        if (direct)
            editListOverlayScaled(root, s.editOutline, origin, step, z);
        else
            renderCoverageBits(origin, s.editOutline, true);
        s.coverage8.convertFrom16(s.coverage16);
        // Stored before channel hiding, background, floating darkening, stripes and grid, so none
        // of those is baked into the stored tile and switching them needs no new composite. An
        // empty slot claims its pool entry here, which the selection outline below then shares.
        store->storeTiles(tile, s.colour8[0], s.colour8[1], s.colour8[2], s.coverage8,
                          &s.editOutline);
        editTiles->markTile(tile, outlineShows(s.editOutline));
        recomputeMap->markTile(tile, false);
    }
    if (!outlineStored) {
        if (direct)
            selectionOverlayScaled(root, s.selectionOutline, origin, step, z);
        else
            renderCoverageBits(origin, s.selectionOutline, false);
        selectionTiles->markTile(tile, outlineShows(s.selectionOutline));
        if (slot) DisplayPoolEntry::storeTile1(*slot, s.selectionOutline, 1);
    }
    // Marks are cleared only once the tile's data is up to date; clearing them earlier would let a
    // stale outline pass as current.
    outlineMap->markTile(tile, false);
    redrawMap->markTile(tile, false);

    // A hidden channel goes to 0 only in the scratch copy. Coverage is untouched, so the
    // background still shows through where the picture is transparent.
    const bool shown[3] = {showRed, showGreen, showBlue};
    for (int c = 0; c < 3; ++c)
        if (!shown[c]) s.colour8[c].setUniform(0);

    // Empty coverage leaves the background, full coverage takes the picture, and any other,
    // uniform or not, blends the picture in.
    out.assign(background);
    for (int c = 0; c < 3; ++c) mixUnderMask(out.planes[c], s.colour8[c], s.coverage8);

    // Null when the root is of another type; floating bitmaps and stripes are then skipped.
    auto* treeRoot = dynamic_cast<FBitmapRoot*>(root.root);
    if (treeRoot && treeRoot->floatingList.count > 0) {
        PixBlk16 floating16;
        if (direct)
            floatingOverlayScaled(root, floating16, origin, step, z);
        else
            renderFloatingCoverage(origin, floating16);
        PixBlk8 floating8;
        floating8.convertFrom16(floating16);
        // Full coverage darkens by 0x60 of 0xFF.
        if (!floating8.isUniform(0)) scaleLevel(floating8, 0x6000);
        // Asked again because scaling can bring faint coverage down to 0: a sample of 1 times 96 /
        // 255 keeps a high byte of 0.
        if (!floating8.isUniform(0))
            for (int c = 0; c < 3; ++c) mixUnderMask(out.planes[c], s.black[c], floating8);
    }

    // Dithering comes before the stripes and the grid, so their samples are not altered by it. The
    // grid is last and inverts whatever lies below, stripes included.
    if (displayDither()) ditherRgbTilesTo5Bits(out.planes);
    if (showSelection && treeRoot) {
        treeRoot->drawSelectionStripes(out.planes, s.selectionOutline);
        treeRoot->drawEditStripes(out.planes, s.editOutline);
    }
    if (showGrid) drawGridOnTiles(origin, out);
}

void CacheView::drawGrid(IntPoint origin, int32_t width, int32_t height,
                         uint8_t* const planes[3]) const {
    const double spacingX = gridX * zoomValue;
    const double spacingY = gridY * zoomValue;
    // Spacing below 5 screen pixels on either axis draws no grid at all.
    if (std::trunc(spacingX) <= 4 || std::trunc(spacingY) <= 4) return;
    const double sx = float(spacingX);
    const double sy = spacingY;
    // Starts at the grid line at or before the tile, relative to its origin: spacing 10 and origin
    // 64 give 60 - 64 = -4, which is skipped, and the first line drawn falls on column 6.
    const double gx0 = std::trunc(origin.x / sx) * sx - origin.x;
    double gy = std::trunc(origin.y / sy) * sy - origin.y;
    for (; static_cast<int32_t>(gy + 0.00001) < height; gy += sy) {
        if (gy < 0) continue;
        // The small addition keeps a sum such as 19.999999 from being cut to 19. The loop
        // condition uses the same rounding, so row stays below height.
        const int32_t row = static_cast<int32_t>(gy + 0.00001);
        for (double gx = gx0; static_cast<int32_t>(gx + 0.00001) < width; gx += sx) {
            if (gx < 0) continue;
            const int32_t col = static_cast<int32_t>(gx + 0.00001);
            for (int c = 0; c < 3; ++c) {
                // Rows are packed with no padding: width is also the stride of each plane.
                uint8_t& sample = planes[c][row * width + col];
                sample = static_cast<uint8_t>(~sample);
            }
        }
    }
}

void CacheView::drawGridOnTiles(IntPoint origin, RgbTiles8& tiles) const {
    uint8_t* planes[3];
    for (int c = 0; c < 3; ++c) planes[c] = tiles.planes[c].writableData();
    drawGrid(origin, 64, 64, planes);
}

}  // namespace JQ
