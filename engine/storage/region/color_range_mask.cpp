/*
 * Builds a mask plane tile by tile from how closely each pixel of a bitmap matches a colour, or
 * from its brightness when no colour is given. Two tiles carry the work: q holds the graded score
 * and weight the coverage from the opacity plane and the bitmap's rectangle. The score is cut to
 * its top range first and multiplied into the coverage last. Source tiles are read from the area's
 * origin onwards, while results are placed in the new plane from 0, 0. The caller owns the
 * returned plane.
 */
#include "engine/storage/region/color_range_mask.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/color/similarity/similarity_tile.h"
#include "engine/tree/composite/layer_composite.h"

namespace JQ {

namespace {

// A uniform tile has one shared value, so f runs once there; only a tile with a block has samples
// to walk.
void applyToSamples(PixBlk16& t, uint16_t (*f)(uint16_t)) {
    if (!t.hasBlock()) {
        t.value = f(t.value);
        return;
    }
    uint16_t* d = t.writableData();
    for (int i = 0; i < kTileSamples; ++i) d[i] = f(d[i]);
    t.dirty = 1;
}

// A tent with its peak at mid scale: 0 and 65535 give 0, and 16384 gives 32768. Adding the low bit
// of w lets the peak reach full scale, as 32767 gives 65534 + 1 = 65535.
uint16_t midtone(uint16_t v) {
    const uint32_t w = v < 32768 ? v : 65535u - v;
    return static_cast<uint16_t>(2 * w + (w & 1));
}

uint16_t shadow(uint16_t v) {
    return static_cast<uint16_t>(65535 - v);
}

uint16_t coverageOnly(uint16_t v) {
    return v >= 1 ? 0xFFFF : 0;
}

// Keeps the top `range` values of q and stretches them over 0 .. 65535.
void keepTopRange(PixBlk16& q, uint16_t range) {
    // With range 16384 the cut is 49151: a sample of 65535 becomes 16384, which the division
    // stretches back to full scale. The range must not be 0 here; createColorRangeMask returns
    // before that.
    const auto cut = static_cast<uint16_t>(65535 - range);
    // q - cut, floored at 0.
    if (!q.hasBlock()) {
        q.value = q.value > cut ? static_cast<uint16_t>(q.value - cut) : 0;
    } else {
        uint16_t* d = q.writableData();
        for (int i = 0; i < kTileSamples; ++i) d[i] = d[i] > cut ? uint16_t(d[i] - cut) : 0;
        q.dirty = 1;
    }
    q.divideByLevel(range);
}

}  // namespace

FBitmap* createColorRangeMask(FBitmap& bitmap, const PixVec* colour, uint16_t range, int32_t depth,
                              const BoundRect* area, int32_t luminanceKind, bool comparePattern,
                              bool compareMin, bool compareMax) {
    FColorList& format = bitmap.getChannelColors();
    const int32_t channels = bitmap.isPlane() ? 1 : bitmap.planeCount();
    if (colour && colour->size() != channels) return nullptr;
    IntPoint origin{0, 0};
    int32_t w = bitmap.width, h = bitmap.height;
    if (area) {
        // The corners may come in either order and both are included: left 10 and right 3 give
        // origin 3 and width 8.
        origin = {std::min(area->left, area->right), std::min(area->top, area->bottom)};
        w = std::abs(area->right - area->left) + 1;
        h = std::abs(area->bottom - area->top) + 1;
    }
    std::unique_ptr<FBitmap> plane(FBitmap::createPlane(w, h, 0, depth, &bitmap));
    if (!plane || range == 0) return plane.release();

    std::vector<PixBlk16> colourTiles;
    std::vector<const PixBlk16*> colourParts;
    if (colour)
        for (int32_t i = 0; i < channels; ++i) colourTiles.emplace_back(colour->get(i));
    // The pointers are taken only once colourTiles is complete, since a growing vector would move
    // its elements and leave them dangling.
    for (const PixBlk16& t : colourTiles) colourParts.push_back(&t);
    BoundRect whole;
    whole.set(0, 0, bitmap.width - 1, bitmap.height - 1, false);

    for (int32_t by = 0; by < h; by += 64) {
        for (int32_t bx = 0; bx < w; bx += 64) {
            const IntPoint o{origin.x + bx, origin.y + by};
            PixBlk16 weight(0xFFFF);
            if (FBitmap* op = bitmap.opequePlane) {
                if (!op->tileIntersects(o) || op->tileValue(o) == 0) continue;
                op->readTile16(weight, o);
            }
            TileList tiles;
            if (bitmap.tileIntersects(o)) {
                bitmap.syncStroke();
                bitmap.getTiles(tiles, o);
            } else {
                tiles.resize(channels);
            }
            PixBlk16 q(0);
            if (colour) {
                std::vector<const PixBlk16*> parts;
                for (int32_t i = 0; i < channels; ++i)
                    parts.push_back(i < tiles.size() ? &tiles.at(i) : &PixBlk16::emptyTile());
                similarityTile(kTileSamples * 2, q, parts, colourParts, comparePattern, compareMin,
                               compareMax);
            } else {
                RgbTiles rgb;
                setRGBFromChannels(rgb, tiles, format);
                q.setGrayFromRGB(rgb.r, rgb.g, rgb.b);
                if (luminanceKind == luminanceShadows) applyToSamples(q, shadow);
                if (luminanceKind == luminanceMidtones) applyToSamples(q, midtone);
            }
            // At full range the cut would be 0 and change nothing.
            if (range != 0xFFFF) keepTopRange(q, range);
            PixBlk16 inside(0);
            inside.fillRectMask(o.x, o.y, whole);
            weight.multiply(inside);
            // Any non-zero opacity becomes full here, before q is multiplied in; doing it
            // afterwards would flatten the graded scores to yes or no.
            applyToSamples(weight, coverageOnly);
            weight.multiply(q);
            weight.dirty = 1;
            weight.compact();
            if (plane->visible && plane->editable)
                plane->putTileChecked(weight, IntPoint{bx, by}, true);
        }
    }
    return plane.release();
}

}  // namespace JQ
