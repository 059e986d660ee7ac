#include "engine/storage/region/grow_mask.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/storage/resample/create_resized.h"

namespace JQ {

namespace {

// One row of tiles of the mask, with an empty tile before and after it; samples outside the
// mask's bounds are cleared, so they read as unselected.
class TileRow {
  public:
    TileRow(int32_t columns) : tiles_(size_t(columns) + 2) {}
    void read(FBitmap& c, int32_t ty, const BoundRect& bounds) {
        for (size_t i = 0; i < tiles_.size(); ++i) {
            const IntPoint at{(int32_t(i) - 1) * 64, ty * 64};
            PixBlk16& t = tiles_[i];
            t.setUniform(0);
            if (!c.tileIntersects(at)) continue;
            c.readTile16(t, at);
            if (!t.isUniform(0) && !tileInside(at, bounds)) clearOutside(t, at, bounds);
        }
    }
    // The tile of column tx (-1 .. columns).
    const PixBlk16& at(int32_t tx) const { return tiles_[size_t(tx + 1)]; }

  private:
    static bool tileInside(IntPoint at, const BoundRect& b) {
        return at.x >= b.left && at.y >= b.top && at.x + 63 <= b.right && at.y + 63 <= b.bottom;
    }
    static void clearOutside(PixBlk16& t, IntPoint at, const BoundRect& b) {
        uint16_t* d = t.writableData();
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (!b.contains(IntPoint{at.x + x, at.y + y})) d[y * 64 + x] = 0;
        t.dirty = 1;
    }
    std::vector<PixBlk16> tiles_;
};

// A tile and its four neighbour tiles, as samples.
struct Neighbourhood {
    enum { centre, left, right, above, below, count };
    const PixBlk16* tiles[count];
    const uint16_t* samples[count];
    uint16_t scratch[count][kTileSamples];

    void take(const TileRow& up, const TileRow& row, const TileRow& down, int32_t tx) {
        tiles[centre] = &row.at(tx);
        tiles[left] = &row.at(tx - 1);
        tiles[right] = &row.at(tx + 1);
        tiles[above] = &up.at(tx);
        tiles[below] = &down.at(tx);
    }
    // True when all five tiles hold the one value v.
    bool uniform(uint16_t& v) const {
        v = tiles[centre]->value;
        for (const PixBlk16* t : tiles)
            if (t->hasBlock() || t->value != v) return false;
        return true;
    }
    void load() {
        for (int i = 0; i < count; ++i) samples[i] = tiles[i]->readData(scratch[i]);
    }
};

// out = the minimum (shrinking) or maximum (growing) of each sample's four neighbours. The sample
// itself is not read: a lone pixel goes and a hole of one pixel fills.
template <class Pick>
void stepTile(const Neighbourhood& n, uint16_t* out, Pick pick) {
    const uint16_t* c = n.samples[Neighbourhood::centre];
    const uint16_t* l = n.samples[Neighbourhood::left];
    const uint16_t* r = n.samples[Neighbourhood::right];
    for (int y = 0; y < 64; ++y) {
        const uint16_t* row = c + y * 64;
        const uint16_t* up = y > 0 ? row - 64 : n.samples[Neighbourhood::above] + 63 * 64;
        const uint16_t* down = y < 63 ? row + 64 : n.samples[Neighbourhood::below];
        uint16_t* o = out + y * 64;
        o[0] = pick(pick(l[y * 64 + 63], row[1]), pick(up[0], down[0]));
        for (int x = 1; x < 63; ++x)
            o[x] = pick(pick(row[x - 1], row[x + 1]), pick(up[x], down[x]));
        o[63] = pick(pick(row[62], r[y * 64]), pick(up[63], down[63]));
    }
}

// One step of C into a fresh node like C (no pixels, offset 0, 0). Each tile of C is read once.
std::unique_ptr<FBitmap> stepOnce(FBitmap& c, const BoundRect& bounds, bool shrink,
                                  FBitmap::Progress* progress) {
    std::unique_ptr<FBitmap> d(c.copyWithAttributes(c.width, c.height, c.tag, false));
    const int32_t cols = (c.width + 63) / 64, rows = (c.height + 63) / 64;
    TileRow up(cols), row(cols), down(cols);
    row.read(c, 0, bounds);
    auto n = std::make_unique<Neighbourhood>();
    for (int32_t ty = 0; ty < rows; ++ty) {
        down.read(c, ty + 1, bounds);
        for (int32_t tx = 0; tx < cols; ++tx) {
            if (progress) progress->step(1);
            const IntPoint o{tx * 64, ty * 64};
            n->take(up, row, down, tx);
            uint16_t v = 0;
            PixBlk16 out(0);
            if (n->uniform(v)) {
                out.setUniform(v);
            } else {
                n->load();
                uint16_t* samples = out.overwritableData();
                if (shrink)
                    stepTile(*n, samples, [](uint16_t a, uint16_t b) { return std::min(a, b); });
                else
                    stepTile(*n, samples, [](uint16_t a, uint16_t b) { return std::max(a, b); });
                out.dirty = 1;
                out.compact();
            }
            const BoundRect r = tileRect(o);
            d->touchRect(r);
            d->writeTile(out, o, false);
            d->invalidate(r, true);
        }
        std::swap(up, row);
        std::swap(row, down);
    }
    return d;
}

}  // namespace

FBitmap* growMask(FBitmap& mask, int32_t pixels, bool shrink, FBitmap::Progress* progress) {
    std::unique_ptr<FBitmap> c(copyWithPixels(mask));
    if (!c || pixels <= 0) return c.release();
    // Every step reaches one pixel further inside the mask's own rectangle, so after width +
    // height steps nothing changes any more: a larger count (a typed tool option) would only
    // spin.
    pixels = static_cast<int32_t>(
        std::min<int64_t>(pixels, int64_t{std::max(c->width, 0)} + std::max(c->height, 0)));
    const int64_t tiles = int64_t{(c->width + 63) / 64} * ((c->height + 63) / 64);
    if (progress)
        progress->begin(static_cast<int32_t>(std::min<int64_t>(tiles * pixels, INT32_MAX)),
                        nullptr);
    BoundRect bounds;
    mask.getBounds(bounds);
    // Growing is the maximum where shrinking is the minimum, both with the outside unselected:
    // the same as eroding the inverted mask with the outside selected, without the inversions.
    for (int32_t i = 0; i < pixels; ++i) c = stepOnce(*c, bounds, shrink, progress);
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
