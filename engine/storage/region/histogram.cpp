/*
 * Counts a bitmap's samples into 256-bin tables, limited to the pixels that the masks, the opacity
 * plane and the bitmap's bounds let through. The masks first narrow the rectangle of tiles; each
 * remaining tile then gets a weight tile, and tiles without weight are skipped before their colour
 * is read. Grey and RGB count straight into the caller's table, while the other kinds gather per
 * channel in a scratch table that is summed, and copied if asked for, at the end.
 */
#include "engine/storage/region/histogram.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/models/color_model.h"
#include "engine/tree/composite/layer_composite.h"

namespace JQ {

namespace {

constexpr int32_t kBins = 256;

// Tells which masks may narrow the tile rectangle. Unbounded ones may not, yet tileWeight still
// applies them.
bool visibleBoundedMask(const FBitmap* m) {
    return m && m->visible && !m->unbounded;
}

// The tile rectangle to count: the bitmap's tiles cut by the content of every mask.
BoundRect tilesToCount(FBitmap& bitmap, const Array<FBitmap*>* masks) {
    BoundRect r;
    // Inclusive tile indices: a width of 100 gives 163 / 64 - 1 = 1, and a width of 0 gives -1, an
    // empty rectangle that computeHistogram turns down.
    r.set(0, 0, (bitmap.width + 63) / 64 - 1, (bitmap.height + 63) / 64 - 1, false);
    if (!masks) return r;
    for (int32_t i = 0; i < masks->count; ++i) {
        FBitmap* m = (*masks)[i];
        if (!visibleBoundedMask(m)) continue;
        BoundRect c;
        m->contentBounds(c, 0);
        if (!c.valid()) continue;
        // Adding the offset turns mask coordinates into bitmap coordinates, which may be negative.
        // floorDiv rounds down, so -10 falls in tile -1, where plain division would give tile 0.
        r.left = std::max(r.left, floorDiv(c.left + m->offset.x, 64));
        r.top = std::max(r.top, floorDiv(c.top + m->offset.y, 64));
        r.right = std::min(r.right, floorDiv(c.right + m->offset.x, 64));
        r.bottom = std::min(r.bottom, floorDiv(c.bottom + m->offset.y, 64));
    }
    return r;
}

// The yes/no weight of a tile's pixels; false when nothing of the tile counts.
bool tileWeight(FBitmap& bitmap, const Array<FBitmap*>* masks, const BoundRect& bounds, IntPoint o,
                PixBlk16& w) {
    w.setUniform(0xFFFF);
    if (masks) {
        bool first = true;
        for (int32_t i = 0; i < masks->count; ++i) {
            FBitmap* m = (*masks)[i];
            if (!m || !m->visible) continue;
            // The offset is subtracted here, the reverse of tilesToCount, because a bitmap
            // position is looked up in the mask. The opacity plane below is read at o unchanged.
            const IntPoint at{o.x - m->offset.x, o.y - m->offset.y};
            if (!m->tileIntersects(at) || m->tileValue(at) == 0) return false;
            PixBlk16 t(0);
            m->readTile16(t, at);
            if (first) {
                w = t;
                first = false;
            } else {
                w.unionWith(t);
            }
        }
    }
    if (FBitmap* o16 = bitmap.opequePlane) {
        if (!o16->tileIntersects(o) || o16->tileValue(o) == 0) return false;
        PixBlk16 t(0);
        o16->readTile16(t, o);
        w.multiply(t);
    }
    // Tiles at the right and bottom edges can reach past the bitmap: at width 100 only 36 columns
    // of the second tile count.
    PixBlk16 inside(0);
    inside.fillRectMask(o.x, o.y, bounds);
    w.multiply(inside);
    w.dirty = 1;
    w.compact();
    return !w.isUniform(0);
}

}  // namespace

bool computeHistogram(FBitmap& bitmap, uint32_t* counters, int32_t& histogramCount,
                      int32_t& pixelCount, bool perChannel, const Array<FBitmap*>* masks,
                      FBitmap::Progress* progress, int32_t kind) {
    if (kind == histogramOwnKind) kind = bitmap.getChannelColors().colorKind();
    if (kind < histogramGrey || kind > histogramOther) kind = histogramOther;
    const int32_t channels = colorModelChannels(kind);
    // The caller's table needs room for 256 x histogramCount entries, all of which are cleared
    // next.
    histogramCount = 1 + (perChannel ? channels : 0);
    std::memset(counters, 0, sizeof(uint32_t) * size_t(kBins) * size_t(histogramCount));
    std::vector<uint32_t> scratch(size_t(channels) * kBins, 0);
    pixelCount = 0;
    try {
        const BoundRect tiles = tilesToCount(bitmap, masks);
        if (tiles.right < tiles.left || tiles.bottom < tiles.top) return false;
        BoundRect bounds;
        bitmap.getBounds(bounds);
        if (progress)
            progress->begin((tiles.right - tiles.left + 1) * (tiles.bottom - tiles.top + 1),
                            nullptr);
        for (int32_t ty = tiles.top; ty <= tiles.bottom; ++ty) {
            for (int32_t tx = tiles.left; tx <= tiles.right; ++tx) {
                if (progress) progress->step(1);
                const IntPoint o{tx * 64, ty * 64};
                PixBlk16 w;
                if (!tileWeight(bitmap, masks, bounds, o, w)) continue;
                bitmap.syncStroke();
                TileList t;
                bitmap.getTiles(t, o);
                if (kind == histogramGrey) {
                    if (t.size() > 0) pixelCount += int32_t(t.at(0).addToHistogram(counters, &w));
                } else if (kind == histogramRGB) {
                    RgbTiles rgb;
                    setRGBFromChannels(rgb, t, bitmap.getChannelColors());
                    PixBlk16 grey;
                    grey.setGrayFromRGB(rgb.r, rgb.g, rgb.b);
                    pixelCount += int32_t(grey.addToHistogram(counters, &w));
                    if (perChannel) {
                        const PixBlk16* parts[3] = {&rgb.r, &rgb.g, &rgb.b};
                        // The counts returned here are not added to pixelCount, so a pixel counts
                        // once and not four times.
                        for (int32_t i = 0; i < 3; ++i)
                            parts[i]->addToHistogram(counters + kBins * (1 + i), &w);
                    }
                } else {
                    // The smaller count keeps both the scratch table and the tile list within
                    // bounds. Each channel adds to pixelCount, so 10 selected pixels with 4
                    // channels count 40.
                    for (int32_t i = 0; i < std::min(channels, t.size()); ++i)
                        pixelCount +=
                            int32_t(t.at(i).addToHistogram(&scratch[size_t(i) * kBins], &w));
                }
            }
        }
        if (progress) progress->end();
    } catch (Err) {
        // Tiles counted before the error are dropped, so the caller does not get a partial
        // histogram.
        std::memset(counters, 0, sizeof(uint32_t) * size_t(kBins) * size_t(histogramCount));
        pixelCount = 0;
        return false;
    }
    // Emptied before the sum and the copy, so black's bin 0 is missing from both, while pixelCount
    // still includes those samples.
    if (kind == histogramCMYK) scratch[3 * kBins] = 0;
    if (kind != histogramGrey && kind != histogramRGB) {
        for (int32_t i = 0; i < channels; ++i)
            for (int32_t b = 0; b < kBins; ++b) counters[b] += scratch[size_t(i * kBins + b)];
    }
    if (pixelCount == 0) return false;
    // scratch has channels x 256 entries, exactly the room after the combined table. A sample of
    // 32768 in channel 2 falls in bin 128, which is scratch entry 640 and counters entry 896.
    if (perChannel && kind != histogramGrey && kind != histogramRGB)
        std::memcpy(counters + kBins, scratch.data(), scratch.size() * sizeof(uint32_t));
    return true;
}

}  // namespace JQ
