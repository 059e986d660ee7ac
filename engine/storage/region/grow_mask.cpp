#include "engine/storage/region/grow_mask.h"

#include <algorithm>
#include <memory>

#include "engine/bitmap/tiles/pix_blk16.h"

namespace JQ {

namespace {

std::unique_ptr<FBitmap> plainCopy(FBitmap& source) {
    std::unique_ptr<FBitmap> copy(
        source.copyWithAttributes(source.width, source.height, source.tag, true));
    if (!copy) return nullptr;
    copy->copyPixelsFrom(source);
    if (source.opequePlane && copy->opequePlane)
        copy->opequePlane->copyPixelsFrom(*source.opequePlane);
    copy->setOffset(source.offset, true);
    return copy;
}

// The sample itself and its four neighbours, as five 64 x 64 blocks around a tile.
constexpr IntPoint kErosionOffsets[5] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// One erosion step of C into a fresh node. Outside the bounds the blocks read `outside`.
std::unique_ptr<FBitmap> erodeOnce(FBitmap& c, const BoundRect& bounds, uint16_t outside,
                                   FBitmap::Progress* progress) {
    std::unique_ptr<FBitmap> d(c.copyWithAttributes(c.width, c.height, c.tag, false));
    const int32_t cols = (c.width + 63) / 64, rows = (c.height + 63) / 64;
    PixBlk16 blocks[5];
    for (int32_t ty = 0; ty < rows; ++ty) {
        for (int32_t tx = 0; tx < cols; ++tx) {
            if (progress) progress->step(1);
            const IntPoint o{tx * 64, ty * 64};
            bool anyBlock = false;
            for (int i = 0; i < 5; ++i) {
                const IntPoint at{o.x + kErosionOffsets[i].x, o.y + kErosionOffsets[i].y};
                PixBlk16& b = blocks[i];
                b.setUniform(0);
                if (c.tileIntersects(at)) c.readTile16(b, at);
                PixBlk16 inside(0);
                inside.fillRectMask(at.x, at.y, bounds);
                b.multiply(inside);
                if (outside) {
                    inside.invert();
                    b.add(inside, false);
                }
                b.dirty = 1;
                b.compact();
                anyBlock |= b.hasBlock();
            }
            PixBlk16 out(blocks[0].value);
            const bool allSame = std::all_of(blocks + 1, blocks + 5, [&](const PixBlk16& b) {
                return b.value == blocks[0].value;
            });
            if (anyBlock || !allSame) {
                uint16_t* o16 = out.overwritableData();
                uint16_t scratch[5][kTileSamples];
                const uint16_t* s[5];
                for (int i = 0; i < 5; ++i) s[i] = blocks[i].readData(scratch[i]);
                for (int k = 0; k < kTileSamples; ++k)
                    o16[k] = std::min({s[0][k], s[1][k], s[2][k], s[3][k], s[4][k]});
                out.dirty = 1;
                out.compact();
            }
            const BoundRect r = tileRect(o);
            d->touchRect(r);
            d->writeTile(out, o, false);
            d->invalidate(r, true);
        }
    }
    return d;
}

}  // namespace

FBitmap* growMask(FBitmap& mask, int32_t pixels, bool shrink, FBitmap::Progress* progress) {
    std::unique_ptr<FBitmap> c = plainCopy(mask);
    if (!c || pixels <= 0) return c.release();
    if (!shrink) c->invert(0);
    const int32_t tiles = ((c->width + 63) / 64) * ((c->height + 63) / 64);
    if (progress) progress->begin(tiles * pixels, nullptr);
    BoundRect bounds;
    mask.getBounds(bounds);
    // Inverted while growing: the outside must read as unselected, which is then 65535.
    const uint16_t outside = shrink ? 0 : 0xFFFF;
    for (int32_t i = 0; i < pixels; ++i) c = erodeOnce(*c, bounds, outside, progress);
    if (!shrink) c->invert(0);
    if (progress) progress->end();
    return c.release();
}

FBitmap* borderMask(FBitmap& mask, int32_t outward, int32_t inward, FBitmap::Progress* progress) {
    if (progress) progress->begin(2, nullptr);
    std::unique_ptr<FBitmap> grown(growMask(mask, std::max(outward, 0), false, nullptr));
    if (progress) progress->step(1);
    std::unique_ptr<FBitmap> shrunk(growMask(mask, std::max(inward, 0), true, nullptr));
    if (progress) {
        progress->step(1);
        progress->end();
    }
    if (!grown || !shrunk) return nullptr;
    // grown x (65535 - shrunk): exactly "grown and not shrunk" for 0/65535 masks.
    const int32_t cols = (grown->width + 63) / 64, rows = (grown->height + 63) / 64;
    for (int32_t ty = 0; ty < rows; ++ty) {
        for (int32_t tx = 0; tx < cols; ++tx) {
            const IntPoint o{tx * 64, ty * 64};
            PixBlk16 g(0), s(0);
            grown->readTile16(g, o);
            if (g.isUniform(0)) continue;
            shrunk->readTile16(s, o);
            s.invert();
            g.multiply(s);
            g.dirty = 1;
            g.compact();
            grown->writeTile(g, o, false);
        }
    }
    return grown.release();
}

}  // namespace JQ
