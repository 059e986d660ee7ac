/*
 * Spreads from a seed pixel to its connected neighbours and writes their coverage into a plane.
 * fillConnectedRegion turns the reference into value ranges, checks that the seed itself
 * qualifies, and hands over to RegionScan. The scan takes entries from a queue, and RegionTileMap
 * supplies lazily built tiles that say which pixels match. Matching pixels get full coverage and
 * are queued again; the first pixels outside get a partial share that can fade over further steps.
 * Tiles that match as a whole bypass the queue and pass the fill on through their sides. The clip
 * must lie inside the layer, because tile lookup does no bounds check.
 */
#include "engine/pinsel/fill/region_fill.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/ring_queue.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_arith.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/ops/composite_tiles.h"

namespace JQ::Pinsel {

namespace {

constexpr int32_t kRegionOpaqueLimit = 2048;  // reference opacity from which it is opaque
constexpr int32_t kRegionBoxWiden = 16384;    // how far one seed-box pixel may widen a range

// One bit for each direction, so an entry can carry several. A step to the left continues left, up
// and down, since the pixel on its right is the one it came from.
enum RegionDirection : int32_t { dirLeft = 1, dirRight = 2, dirUp = 4, dirDown = 8, dirAll = 15 };
// Directions of the entries made by a step: never back where it came from.
constexpr int32_t kRegionFromRight = dirLeft | dirUp | dirDown;     // 13, a step to the left
constexpr int32_t kRegionFromLeft = dirRight | dirUp | dirDown;     // 14, a step to the right
constexpr int32_t kRegionFromBelow = dirLeft | dirRight | dirUp;    // 7, a step up
constexpr int32_t kRegionFromAbove = dirLeft | dirRight | dirDown;  // 11, a step down

// One bit per pixel of a tile, or one value for all of them.
class RegionBits {
  public:
    bool test(int32_t x, int32_t y) const {
        return uniform_ ? uniformValue_ : ((rows_[y] >> x) & 1u) != 0;
    }
    void set(int32_t x, int32_t y) {
        // While the map is uniform the rows hold stale data, so they are cleared before the first
        // single bit. A map that is uniformly true already contains the bit.
        if (uniform_) {
            if (uniformValue_) return;
            rows_.fill(0);
            uniform_ = false;
        }
        rows_[y] |= uint64_t{1} << x;
    }
    void setAll(bool v) {
        uniform_ = true;
        uniformValue_ = v;
    }
    // Looks at the uniform flag alone: a map whose bits were set one by one does not report true
    // until settle has run.
    bool uniformlyTrue() const { return uniform_ && uniformValue_; }
    // Leaves the uniform flag alone, so the caller writes all the rows and then calls settle;
    // until then test may still answer from the old flag.
    void setRow(int32_t y, uint64_t bits) { rows_[y] = bits; }
    // Makes the map uniform when every bit came out alike.
    void settle() {
        const bool all0 =
            std::all_of(rows_.begin(), rows_.end(), [](uint64_t r) { return r == 0; });
        const bool all1 =
            std::all_of(rows_.begin(), rows_.end(), [](uint64_t r) { return r == ~uint64_t{0}; });
        uniform_ = all0 || all1;
        uniformValue_ = all1;
    }

  private:
    bool uniform_ = true;
    bool uniformValue_ = false;
    std::array<uint64_t, kTileSide> rows_{};
};

// match says which pixels qualify and is fixed once built. filled marks pixels written with full
// coverage, and queued marks those already queued or already tried from the side of a whole tile.
struct RegionTile {
    RegionBits match;
    RegionBits filled;
    RegionBits queued;
    TileList channels;  // kept for the edge pixels' colours
    PixBlk16 opacity;
};

// Reads a tile of the layer: a group's composite, else its own channels and opacity plane.
void regionReadTile(FBitmap& layer, IntPoint origin, TileList& channels, PixBlk16& opacity) {
    if (layer.isGroup() || layer.childCount() > 0) {
        readCompositeTiles(layer, channels, opacity, origin);
        return;
    }
    // A layer without an opacity plane counts as fully opaque.
    layer.getTiles(channels, origin);
    if (layer.opequePlane)
        layer.opequePlane->readTile16(opacity, origin);
    else
        opacity = PixBlk16(0xFFFF);
}

class RegionTileMap {
  public:
    // The column count rounds up: a width of 130 gives 3 columns of 64. columns_ is declared
    // before tiles_, whose size depends on it.
    RegionTileMap(FBitmap& layer, const BoundRect& clip, std::vector<int32_t> lo,
                  std::vector<int32_t> hi, bool opaque)
        : layer_(layer),
          clip_(clip),
          lo_(std::move(lo)),
          hi_(std::move(hi)),
          opaque_(opaque),
          columns_((layer.width + kTileSide - 1) / kTileSide),
          tiles_(static_cast<size_t>(columns_) * ((layer.height + kTileSide - 1) / kTileSide)) {}

    const BoundRect& clip() const { return clip_; }
    bool opaque() const { return opaque_; }

    // Builds a tile on first use. The point must have non-negative coordinates inside the layer.
    // The returned reference stays valid while other tiles are built, because each tile has its
    // own allocation and the vector is never resized.
    RegionTile& tileAt(IntPoint p) {
        auto& slot = tiles_[static_cast<size_t>(p.y / kTileSide) * columns_ + p.x / kTileSide];
        if (!slot) slot = build({p.x / kTileSide * kTileSide, p.y / kTileSide * kTileSide});
        return *slot;
    }

  private:
    bool qualifies(const TileList& channels, uint16_t opacity, int32_t x, int32_t y) const {
        // In transparent mode the colour is ignored and lo_ and hi_ hold a single opacity range.
        // In opaque mode a pixel needs some opacity and every channel inside its own range.
        if (!opaque_) return opacity >= lo_[0] && opacity <= hi_[0];
        if (opacity == 0 || channels.size() != static_cast<int32_t>(lo_.size())) return false;
        for (size_t i = 0; i < lo_.size(); ++i) {
            const int32_t v = channels[static_cast<int32_t>(i)].getPix(x, y);
            if (v < lo_[i] || v > hi_[i]) return false;
        }
        return true;
    }

    std::unique_ptr<RegionTile> build(IntPoint origin) {
        auto tile = std::make_unique<RegionTile>();
        regionReadTile(layer_, origin, tile->channels, tile->opacity);
        // The clip may cut the tile only where the layer ends: the plane's writes stop there.
        BoundRect inClip = tileRect(origin);
        BoundRect inLayer = tileRect(origin);
        BoundRect layerBounds;
        layerBounds.set(0, 0, layer_.width - 1, layer_.height - 1, false);
        // With a layer 100 wide and no narrower clip, the tile at x = 64 spans 64 to 99 in both
        // rectangles and counts as whole. A clip ending at 90 makes them differ, and the tile is
        // then tested pixel by pixel.
        const bool whole =
            inClip.intersectWith(clip_) && inLayer.intersectWith(layerBounds) && inClip == inLayer;
        bool uniformInput = whole && tile->opacity.data == nullptr;
        for (int32_t i = 0; uniformInput && i < tile->channels.size(); ++i)
            uniformInput = tile->channels[i].data == nullptr;
        // Blocks without data hold one value for all their pixels, so testing pixel 0, 0 decides
        // the whole tile.
        if (uniformInput) {
            tile->match.setAll(qualifies(tile->channels, tile->opacity.value, 0, 0));
            return tile;
        }
        // Fully transparent pixels never match in opaque mode, so varying channels need no look
        // here.
        if (whole && tile->opacity.data == nullptr && tile->opacity.value == 0 && opaque_) {
            tile->match.setAll(false);
            return tile;
        }
        // Pixels outside the clip never match, so a clipped tile is never filled whole.
        for (int32_t y = 0; y < kTileSide; ++y) {
            uint64_t bits = 0;
            for (int32_t x = 0; x < kTileSide; ++x) {
                const IntPoint p{origin.x + x, origin.y + y};
                if (clip_.contains(p) &&
                    qualifies(tile->channels, tile->opacity.getPix(x, y), x, y))
                    bits |= uint64_t{1} << x;
            }
            tile->match.setRow(y, bits);
        }
        // Detects tiles whose pixels all came out alike, which is what allows the whole-tile fill
        // for tiles with varying input.
        tile->match.settle();
        return tile;
    }

    FBitmap& layer_;
    BoundRect clip_;
    std::vector<int32_t> lo_;
    std::vector<int32_t> hi_;
    bool opaque_;
    int32_t columns_;
    std::vector<std::unique_ptr<RegionTile>> tiles_;
};

// A queued pixel together with the directions it still has to spread in.
struct FillEntry {
    int32_t x;
    int32_t y;
    int32_t directions;
    int32_t depth;  // 0 inside the region, n >= 1 a fringe step with n steps left
    int32_t value;  // coverage carried by a fringe step
};

RingEntry regionEntry(const FillEntry& e) {
    return RingEntry{{e.x, e.y, e.directions, e.depth, e.value}};
}

// old combined with a new share b: old + b x (65535 - old).
uint16_t regionCombine(uint32_t old, uint32_t b) {
    // Adding b >> 15 turns 65535 into 65536, so a full share gives exactly 65535. Two shares of
    // 32768 give 32768 and then 49151. The product stays within 32 bits.
    return static_cast<uint16_t>(old + (((b + (b >> 15)) * (0xFFFFu - old)) >> 16));
}

class RegionScan {
  public:
    RegionScan(FBitmap& out, RegionTileMap& map, const PixVec& reference, int32_t edgeWidth)
        : out_(out), map_(map), reference_(reference), edgeWidth_(edgeWidth) {}

    // False when the clock cancelled.
    bool run(IntPoint seed, FBitmap::Clock* clock) {
        // The seed is written without a test, so the caller must have checked that it qualifies.
        RegionTile& t = map_.tileAt(seed);
        t.queued.set(seed.x % kTileSide, seed.y % kTileSide);
        t.filled.set(seed.x % kTileSide, seed.y % kTileSide);
        out_.putPixelChecked(seed, 0xFFFF, true);
        queue_.push(regionEntry({seed.x, seed.y, dirAll, 0, 0}));
        if (clock) clock->beginBusy();
        try {
            RingEntry r;
            const BoundRect& c = map_.clip();
            while (queue_.pop(r)) {
                const FillEntry e{r.words[0], r.words[1], r.words[2], r.words[3], r.words[4]};
                if (!c.contains({e.x, e.y})) continue;
                // The border tests keep each neighbour inside the clip, which the unchecked tile
                // lookup relies on.
                if ((e.directions & dirLeft) && e.x > c.left) visit(e, -1, 0, kRegionFromRight);
                if ((e.directions & dirRight) && e.x < c.right) visit(e, 1, 0, kRegionFromLeft);
                if ((e.directions & dirUp) && e.y > c.top) visit(e, 0, -1, kRegionFromBelow);
                if ((e.directions & dirDown) && e.y < c.bottom) visit(e, 0, 1, kRegionFromAbove);
                if (clock) clock->tickBusy();
            }
        } catch (Err err) {
            // Coverage written before the cancel stays in out; the false result tells the caller
            // not to use it.
            if (err != errCancelled) throw;
            if (clock) clock->endBusy();
            return false;
        }
        if (clock) clock->endBusy();
        return true;
    }

  private:
    uint16_t sampleAt(IntPoint p) { return out_.contains(p) ? out_.getPixel(p) : 0; }

    void visit(const FillEntry& e, int32_t dx, int32_t dy, int32_t directions) {
        const IntPoint n{e.x + dx, e.y + dy};
        const int32_t tx = n.x % kTileSide;
        const int32_t ty = n.y % kTileSide;
        RegionTile& t = map_.tileAt(n);
        // Pixels with full coverage are final: neither an edge share nor a fringe step touches
        // them again.
        if (t.filled.test(tx, ty)) return;
        if (e.depth >= 1) {
            // The share shrinks with the steps left. With an edge width of 4, an edge value of
            // 40000 fades to about 30000, 15000 and 3750. Entries with a depth exist only when the
            // width is at least 2, so the divisor is not 0.
            const auto c = static_cast<int32_t>(int64_t{e.value} * e.depth / edgeWidth_);
            const uint16_t old = sampleAt(n);
            const uint16_t now = regionCombine(old, static_cast<uint32_t>(c));
            out_.putPixelChecked(n, now, true);
            // Stops where the coverage was already as strong, which keeps overlapping fringes from
            // spreading without end. The pixel is not marked as filled, so the region can still
            // claim it later.
            if (c <= old || e.depth <= 1) return;
            queue_.push(regionEntry({n.x, n.y, directions, e.depth - 1, now}));
            return;
        }
        if (t.match.test(tx, ty)) {
            // One matching pixel is enough to fill a tile that matches as a whole, because all its
            // pixels are then connected.
            if (t.match.uniformlyTrue()) {
                fillWholeTile(n, t);
                return;
            }
            out_.putPixelChecked(n, 0xFFFF, true);
            t.filled.set(tx, ty);
            queue_.push(regionEntry({n.x, n.y, directions, 0, 0}));
            t.queued.set(tx, ty);
            return;
        }
        // With width 0 the region keeps a hard edge and pixels outside it stay untouched.
        if (edgeWidth_ == 0) return;
        uint32_t b;
        if (map_.opaque()) {
            PixVec colour;
            for (int32_t i = 0; i < t.channels.size(); ++i)
                colour.add(t.channels[i].getPix(tx, ty));
            b = edgeCoverage(colour, t.opacity.getPix(tx, ty), reference_, 0xFFFF);
        } else {
            // When transparency is being filled, the edge share is whatever the pixel leaves open:
            // opacity 5000 gives 60535.
            b = 0xFFFFu - t.opacity.getPix(tx, ty);
        }
        const uint16_t old = sampleAt(n);
        // Each filled neighbour that reaches this pixel adds the share again, so a pixel in an
        // inner corner ends up more covered than one on a straight edge.
        const uint16_t now = regionCombine(old, b);
        out_.putPixelChecked(n, now, true);
        // Only a first, weaker state starts a fringe; width 1 ends with this pixel.
        if (old >= b || edgeWidth_ < 2) return;
        queue_.push(regionEntry({n.x, n.y, directions, edgeWidth_ - 1, now}));
    }

    void fillWholeTile(IntPoint n, RegionTile& t) {
        const IntPoint o{n.x / kTileSide * kTileSide, n.y / kTileSide * kTileSide};
        out_.putTileChecked(PixBlk16(0xFFFF), o, true);
        // Must be set before the sides are walked. Whole tiles are filled by recursion, and two
        // neighbours would otherwise call each other without end.
        t.filled.setAll(true);
        const BoundRect& c = map_.clip();
        constexpr int32_t last = kTileSide - 1;
        // Each side: the tile's edge pixels stepping outward, when that step stays in the clip.
        walkSide(o, c, {0, 0}, {1, 0}, {0, -1}, o.y > c.top, kRegionFromBelow);
        walkSide(o, c, {0, last}, {1, 0}, {0, 1}, o.y + last < c.bottom, kRegionFromAbove);
        walkSide(o, c, {0, 0}, {0, 1}, {-1, 0}, o.x > c.left, kRegionFromRight);
        walkSide(o, c, {last, 0}, {0, 1}, {1, 0}, o.x + last < c.right, kRegionFromLeft);
    }

    void walkSide(IntPoint o, const BoundRect& c, IntPoint start, IntPoint along, IntPoint out,
                  bool inside, int32_t directions) {
        if (!inside) return;
        for (int32_t i = 0; i < kTileSide; ++i) {
            const IntPoint p{o.x + start.x + along.x * i, o.y + start.y + along.y * i};
            const IntPoint n{p.x + out.x, p.y + out.y};
            // A whole tile at the layer's end reaches past the clip, so part of its side can lie
            // outside.
            if (!c.contains(p) || !c.contains(n)) continue;
            RegionTile& across = map_.tileAt(n);
            // One visit fills the entire tile across, or finds it filled already, so the rest of
            // this side has nothing to add.
            if (across.match.uniformlyTrue()) {
                visit({p.x, p.y, directions, 0, 0}, out.x, out.y, directions);
                return;
            }
            // A pixel beside two whole tiles is thus tried from just one of them, and its edge
            // share is not added twice.
            if (across.queued.test(n.x % kTileSide, n.y % kTileSide)) continue;
            visit({p.x, p.y, directions, 0, 0}, out.x, out.y, directions);
            across.queued.set(n.x % kTileSide, n.y % kTileSide);
        }
    }

    FBitmap& out_;
    RegionTileMap& map_;
    // Held by reference, so the colour must outlive the scan.
    const PixVec& reference_;
    int32_t edgeWidth_;
    RingQueue queue_{1000, 1000};
};

uint16_t regionChannel(FBitmap& layer, IntPoint p, int32_t i, const PixVec& colour) {
    return layer.contains(p) && i < colour.size() ? colour.get(i) : 0;
}

uint16_t regionOpacityAt(FBitmap& layer, IntPoint p) {
    if (!layer.contains(p)) return 0;
    if (!layer.opequePlane) return 0xFFFF;
    return layer.opequePlane->getPixel(p);
}

void regionColourAt(FBitmap& layer, IntPoint p, PixVec& out) {
    out.clear();
    if (layer.contains(p)) {
        layer.getColor(p, out);
        return;
    }
    // Outside the layer the colour is black-valued zeros, with at least one channel so that the
    // list is never empty.
    for (int32_t i = 0; i < std::max(1, layer.planeCount()); ++i) out.add(0);
}

// Widens the ranges by the pixels of the seed box (the automatic mask pen's sample).
void regionWidenByBox(FBitmap& layer, const BoundRect& box, bool opaque, std::vector<int32_t>& lo,
                      std::vector<int32_t>& hi) {
    bool first = true;
    PixVec colour;
    for (int32_t y = box.top; y <= box.bottom; ++y) {
        for (int32_t x = box.left; x <= box.right; ++x) {
            const IntPoint p{x, y};
            const int32_t a = regionOpacityAt(layer, p);
            if (!opaque) {
                // The first pixel replaces the starting value; the others stretch the range to the
                // lowest and highest opacity in the box.
                lo[0] = first ? a : std::min(lo[0], a);
                hi[0] = first ? a : std::max(hi[0], a);
                first = false;
                continue;
            }
            // Transparent pixels have no say in the colour. If the box holds nothing else, the
            // ranges keep the reference colour.
            if (!layer.contains(p) || a == 0) continue;
            regionColourAt(layer, p, colour);
            for (size_t i = 0; i < lo.size(); ++i) {
                const int32_t v = regionChannel(layer, p, static_cast<int32_t>(i), colour);
                if (first) {
                    lo[i] = hi[i] = v;
                } else {
                    // Limits how far a single outlier can pull the range. From 30000, a value of
                    // 40000 raises the top to 40000, but 60000 is then ignored because it lies
                    // more than 16384 above.
                    if (v < lo[i] && v >= lo[i] - kRegionBoxWiden) lo[i] = v;
                    if (v > hi[i] && v <= hi[i] + kRegionBoxWiden) hi[i] = v;
                }
            }
            first = false;
        }
    }
}

}  // namespace

// Finds the ratio of pixel to reference in each channel and keeps the smallest, so the channel
// that differs the most decides.
uint16_t edgeCoverage(const PixVec& pixel, uint16_t pixelOpacity, const PixVec& reference,
                      uint16_t referenceOpacity) {
    const int32_t n = std::min(pixel.size(), reference.size());
    if (referenceOpacity == 0 || n == 0) return 0;
    uint32_t g = 0;
    uint32_t l = 0;
    for (int32_t i = 0; i < n; ++i) {
        uint32_t p = pixel.get(i);
        uint32_t q = reference.get(i);
        // The complement makes q at least as large as p and never 0, so the ratio stays between 0
        // and 1. Reference 20000 and pixel 10000 give 10000/20000; pixel 40000 becomes
        // 25535/45535.
        if (q < p || (p == 0 && q == 0)) {
            p = 0xFFFFu - p;
            q = 0xFFFFu - q;
        }
        // Compares p / q with the ratio kept so far by cross-multiplying, without a division.
        if (i == 0 || static_cast<uint64_t>(q) * g > static_cast<uint64_t>(p) * l) {
            g = p;
            l = q;
        }
    }
    if (pixelOpacity == 0xFFFF && referenceOpacity == 0xFFFF) return ratio16(g, l);
    uint32_t pg = (g * pixelOpacity) >> 16;
    uint32_t pl = (l * referenceOpacity) >> 16;
    // Makes up for the shift by 16, which turns full times full into 65534; the added 1 restores
    // 65535.
    pg += pg >> 15;
    pl += pl >> 15;
    return ratio16(pg, pl);
}

bool fillConnectedRegion(FBitmap& out, FBitmap& layer, IntPoint seed, uint16_t tolerance,
                         int32_t edgeWidth, const BoundRect* clip, FBitmap::Clock* clock,
                         const PixVec* referenceColour, const uint16_t* referenceOpacity,
                         const BoundRect* seedBox) {
    BoundRect bounds;
    bounds.set(0, 0, layer.width - 1, layer.height - 1, false);
    if (layer.width <= 0 || layer.height <= 0) return false;
    // From here on bounds is the clip cut to the layer, which the scan uses as its limit.
    if (clip && !bounds.intersectWith(*clip)) return false;
    if (!bounds.valid() || !bounds.contains(seed)) return false;

    const uint16_t seedOpacity = regionOpacityAt(layer, seed);
    PixVec seedColour;
    regionColourAt(layer, seed, seedColour);
    const bool given = referenceColour && referenceOpacity;
    const PixVec& reference = given ? *referenceColour : seedColour;
    const int32_t refOpacity = given ? *referenceOpacity : seedOpacity;
    // Picks what is compared: the colour channels from this opacity on, or the opacity alone below
    // it.
    const bool opaque = refOpacity >= kRegionOpaqueLimit;

    std::vector<int32_t> lo;
    if (opaque)
        for (int32_t i = 0; i < reference.size(); ++i) lo.push_back(reference.get(i));
    else
        lo.push_back(0);
    std::vector<int32_t> hi = lo;
    // Runs before the tolerance is added, so the tolerance extends beyond the sampled values.
    if (seedBox) regionWidenByBox(layer, *seedBox, opaque, lo, hi);
    // Signed 32-bit values let the sums leave the 16-bit range before they are limited: reference
    // 60000 with tolerance 8192 gives 51808 to 65535.
    for (auto& v : lo) v = std::max(0, v - tolerance);
    for (auto& v : hi) v = std::min(0xFFFF, v + tolerance);

    if (opaque) {
        // With a given reference the seed can have quite a different colour. Nothing is written
        // then, yet the call succeeds, so a lasso point on another colour adds an empty plane.
        if (seedOpacity == 0 || seedColour.size() != static_cast<int32_t>(lo.size())) return true;
        for (size_t i = 0; i < lo.size(); ++i) {
            const int32_t v = seedColour.get(static_cast<int32_t>(i));
            if (v < lo[i] || v > hi[i]) return true;
        }
    } else if (seedOpacity < lo[0] || seedOpacity > hi[0]) {
        return true;
    }
    RegionTileMap map(layer, bounds, std::move(lo), std::move(hi), opaque);
    // A negative width is treated as 0, which gives a hard edge.
    RegionScan scan(out, map, reference, std::max(0, edgeWidth));
    return scan.run(seed, clock);
}

}  // namespace JQ::Pinsel
