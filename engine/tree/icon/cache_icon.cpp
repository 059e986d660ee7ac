/*
 * Keeps a small planar RGB picture of a bitmap current by redrawing only the tiles whose marks are
 * set. Construction and resizing both go through reset, which marks the tiles and has layout work
 * out the scale, the margins and two tables tying sampled bitmap positions to icon positions.
 * update walks the marks round-robin from the stored scan position and hands sampled tiles to
 * renderInto, which renders a whole tile and then picks single pixels from it through the tables.
 * The tables must therefore match the bitmap's current size before update runs.
 */
#include "engine/tree/icon/cache_icon.h"

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/render/render_tile.h"

namespace JQ {

namespace {

constexpr uint8_t kUnrendered = 128;

// One list per tile along an axis: each sampled bitmap position of the tile with the icon
// position it feeds. Icon position i shows bitmap position floor(i * size / drawn).
std::vector<FBitmap::CacheIcon::SampleList> sampleTable(int32_t size, int32_t drawn) {
    std::vector<FBitmap::CacheIcon::SampleList> table;
    if (size <= 0) return table;
    for (int32_t i = 0; i < drawn; ++i) {
        // The 64-bit product keeps i * size from overflowing. With size 256 and drawn 64, i = 17
        // gives position 68, which is place 4 of tile 1 for 64-pixel tiles.
        const auto at = static_cast<int32_t>(int64_t{i} * size / drawn);
        const auto tile = static_cast<size_t>(at / kTileSide);
        if (table.size() <= tile) table.resize(tile + 1);
        table[tile].emplace_back(at % kTileSide, i);
    }
    return table;
}

// The table ends at the last sampled tile, and a tile stepped over by a coarse scale has an empty
// list, so both cases are tested here.
bool hasSamples(const std::vector<FBitmap::CacheIcon::SampleList>& table, int32_t i) {
    return i < static_cast<int32_t>(table.size()) && !table[static_cast<size_t>(i)].empty();
}

int32_t indexAmongPlanes(const FBitmap& owner, const FBitmap& plane) {
    for (int32_t i = 0; i < owner.planeCount(); ++i)
        if (owner.plane(i) == &plane) return i;
    return -1;
}

}  // namespace

// The buffer has to exist before reset, which fills it with grey.
FBitmap::CacheIcon::CacheIcon(FBitmap* b, int32_t w, int32_t h)
    : CacheFBitmap(b), iconWidth(w), iconHeight(h) {
    allocateBuffer();
    reset();
}

void FBitmap::CacheIcon::allocateBuffer() {
    background = FColor16{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    pixelCount = std::max(0, iconWidth) * std::max(0, iconHeight);
    pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(pixelCount) * 3);
}

void FBitmap::CacheIcon::reset() {
    // The base version is named explicitly because this class's own onResize calls reset and would
    // recurse without end.
    CacheFBitmap::onResize();
    markAll(true);
    std::memset(pixels.get(), kUnrendered, static_cast<size_t>(pixelCount) * 3);
    scanX = 0;
    scanY = 0;
    layout();
}

void FBitmap::CacheIcon::layout() {
    const int32_t w = bitmap->width;
    const int32_t h = bitmap->height;
    columnTable.clear();
    rowTable.clear();
    // A bitmap without pixels has no picture; nothing is sampled from it.
    if (w <= 0 || h <= 0) {
        iconScale = 1.0;
        drawnWidth = drawnHeight = 0;
        marginX = marginY = 0;
        return;
    }
    // A 256 x 128 bitmap in a 64 x 64 icon gives ratios 0.25 and 0.5. The smaller one wins, so the
    // picture is 64 x 32 with margins 0 and 16.
    const double byWidth = static_cast<double>(iconWidth) / w;
    const double byHeight = static_cast<double>(iconHeight) / h;
    iconScale = byWidth < byHeight ? static_cast<double>(static_cast<float>(byWidth)) : byHeight;
    iconScale = std::min(iconScale, 1.0);
    // A very thin bitmap still gets one pixel: 1000 x 2 in a 32 x 32 icon scales the height to
    // 0.064, which truncates to 0 and is raised to 1.
    drawnWidth = std::max(1, static_cast<int32_t>(w * iconScale));
    drawnHeight = std::max(1, static_cast<int32_t>(h * iconScale));
    marginX = (iconWidth - drawnWidth) / 2;
    marginY = (iconHeight - drawnHeight) / 2;
    columnTable = sampleTable(w, drawnWidth);
    rowTable = sampleTable(h, drawnHeight);
}

int32_t FBitmap::CacheIcon::update(int32_t budget) {
    if (budget <= 0 || tilesX <= 0 || tilesY <= 0) return 0;
    if (!std::any_of(map, map + mapBytes, [](uint8_t b) { return b != 0; })) return 0;
    const int32_t deadline = JQGlobal::clock() + budget;
    if (JQGlobal::clock() >= deadline) return 0;
    if (scanX >= tilesX || scanY >= tilesY) scanX = scanY = 0;
    const IntPoint start{scanX, scanY};
    IntPoint t = start;
    int32_t handled = 0;
    // The clock is read again only after a tile is done, so a call that gets here visits at least
    // one tile and may overrun its budget by one render.
    for (;;) {
        if (isMarked(t)) {
            ++handled;
            // A tile that feeds no icon pixel is just unmarked, yet still counts as handled. The
            // test also keeps renderInto's table lookups in range.
            if (hasSamples(columnTable, t.x) && hasSamples(rowTable, t.y)) renderInto(t);
            markTile(t, false);
        }
        if (++t.x == tilesX) {
            t.x = 0;
            if (++t.y == tilesY) t.y = 0;
        }
        if (t.x == start.x && t.y == start.y) {
            // Every tile was seen and unmarked. Marking all sets the bits past the last column of
            // each row too; left set, they would send every later call round all the tiles
            // again for nothing.
            std::memset(map, 0, static_cast<size_t>(mapBytes));
            break;
        }
        if (JQGlobal::clock() >= deadline) break;
    }
    scanX = t.x;
    scanY = t.y;
    return handled;
}

// A budget of 0 or less returns the picture as it stands. The pointer remains owned by the icon.
const uint8_t* FBitmap::CacheIcon::getIcon(int32_t& width, int32_t& height, int32_t budget) {
    update(budget);
    width = iconWidth;
    height = iconHeight;
    return pixels.get();
}

void FBitmap::CacheIcon::renderInto(IntPoint tile) {
    FBitmap& b = *bitmap;
    const IntPoint origin{tile.x * kTileSide, tile.y * kTileSide};
    RgbTiles shown;
    PixBlk16 coverage;
    shown.reset(0, 0, 0);
    renderTile(b, shown, coverage, origin, 1, 1.0f);
    RgbTiles out;
    out.reset(background.red, background.green, background.blue);
    FBitmap* owner = b.parent;
    const int32_t index = b.isPlane() && owner ? indexAmongPlanes(*owner, b) : -1;
    if (b.isPlane() && index < 0) {
        out = shown;  // a plane of its own shows its samples as grey
    } else if (b.isPlane()) {
        // Under an owner that is not multi-plane, out keeps the background colour.
        if (owner->isMultiPlane()) {
            refreshChannelColors(*owner);
            FBitmap* opq = owner->opequePlane;
            if (opq && opq->tileIntersects(origin)) opq->readTile16(coverage, origin);
            const FColor16 c = owner->channelColors.at(index).rgb;
            // Ink is laid over white: a sample of 0 leaves white, and stronger samples move
            // towards the channel's colour.
            if (owner->kind() == kindCMYK) {
                out.reset(0xFFFF, 0xFFFF, 0xFFFF);
                coverage.intersect(shown.r);
                out.r.maskedMix(PixBlk16(c.red), coverage);
                out.g.maskedMix(PixBlk16(c.green), coverage);
                out.b.maskedMix(PixBlk16(c.blue), coverage);
            } else {
                // For other kinds the channel's colour is scaled by sample and coverage together,
                // so a zero in either gives black, not the background.
                PixBlk16 product = shown.r;
                product.multiply(coverage);
                out.r = product;
                out.g = product;
                out.b = product;
                out.r.scale(c.red);
                out.g.scale(c.green);
                out.b.scale(c.blue);
            }
        }
    } else {
        if (!showRed) shown.r = PixBlk16(0);
        if (!showGreen) shown.g = PixBlk16(0);
        if (!showBlue) shown.b = PixBlk16(0);
        // Uniform coverage needs no mixing: full coverage takes the rendered tile as it is, and
        // zero leaves the background.
        if (coverage.isUniform(0xFFFF)) {
            out = shown;
        } else if (!coverage.isUniform(0)) {
            out.r.maskedMix(shown.r, coverage);
            out.g.maskedMix(shown.g, coverage);
            out.b.maskedMix(shown.b, coverage);
        }
    }
    const PixBlk16* channels[3] = {&out.r, &out.g, &out.b};
    for (const auto& [y, r] : rowTable[static_cast<size_t>(tile.y)]) {
        for (const auto& [x, c] : columnTable[static_cast<size_t>(tile.x)]) {
            // In a 64-wide icon with margins 0 and 16, r = 2 and c = 5 give 18 * 64 + 5 = 1157,
            // the same place within each of the three colour planes.
            const size_t at = static_cast<size_t>(marginY + r) * iconWidth + marginX + c;
            for (int ch = 0; ch < 3; ++ch)
                pixels[static_cast<size_t>(ch) * pixelCount + at] =
                    static_cast<uint8_t>(channels[ch]->getPix(x, y) >> 8);
        }
    }
}

}  // namespace JQ
