/*
 * Finds the pixels where a thresholded plane passes from inside to outside and returns them as a
 * 1-bit plane or a list of points. Tiles are visited through forEachTileOf. Plain outlines without
 * codes come as whole bit tiles from readCoverageBits; inverted outlines, and those that need
 * neighbour codes, go through OutlineWalk, which tests pixel by pixel. Points are appended, so an
 * array keeps what it already held.
 */
#include "engine/storage/region/outline_mask.h"

#include <memory>

#include "engine/bitmap/tiles/pix_blk1.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/tree/scans/coverage_bits.h"

namespace JQ {

namespace {

// The tile origins covering a node's bounds, rows top to bottom, left to right.
template <class Visit>
void forEachTileOf(FBitmap& node, Visit&& visit) {
    // Bounds are inclusive and may start below 0: with left -10, floorDiv gives tile -1 and origin
    // -64, so no column is missed.
    BoundRect b;
    node.getBounds(b);
    if (b.right < b.left || b.bottom < b.top) return;
    for (int32_t ty = floorDiv(b.top, 64); ty <= floorDiv(b.bottom, 64); ++ty)
        for (int32_t tx = floorDiv(b.left, 64); tx <= floorDiv(b.right, 64); ++tx)
            visit(IntPoint{tx * 64, ty * 64});
}

// Appends the set pixels of an outline bit tile, row by row.
void appendSetBits(const PixBlk1& bits, IntPoint origin, Array<IntPoint>& points) {
    if (!bits.hasBits() && bits.value == 0) return;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (bits.getPixel(x, y)) points.add(IntPoint{origin.x + x, origin.y + y});
}

// Lists the outline pixels of one tile per call. It holds a reference to the plane, which must
// outlive it, and treats a connectivity other than 8 as 4.
class OutlineWalk {
  public:
    OutlineWalk(FBitmap& plane, uint16_t threshold, bool inverted, int32_t connectivity)
        : plane_(plane),
          threshold_(threshold),
          inverted_(inverted),
          neighbours_(connectivity == 8 ? 8 : 4) {
        plane.getBounds(bounds_);
    }

    void tile(IntPoint o, Array<IntPoint>& points, Array<uint8_t>* codes) {
        // Values that settle a whole tile at once. 0xFFFF reaches every threshold; taking 0 as
        // below it holds for thresholds from 1 up.
        const uint16_t outsideValue = inverted_ ? 0xFFFF : 0;
        const uint16_t insideValue = inverted_ ? 0 : 0xFFFF;
        const uint16_t v = plane_.tileValue(o);
        if (v == outsideValue) return;
        // A wholly inside tile can still have outline pixels along its sides, where they touch the
        // next tile, so it is skipped only when those tiles are inside too.
        if (v == insideValue && neighbourTilesInside(o, insideValue)) return;
        PixBlk16 t(0);
        plane_.syncStroke();
        plane_.readTile16(t, o);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const IntPoint p{o.x + x, o.y + y};
                if (!plane_.unbounded && !plane_.contains(p)) continue;
                if (!inside(t.getPix(x, y))) continue;
                uint8_t code = 0;
                // Each outside neighbour sets its own bit: above and right give 1 + 4 = 5. Without
                // codes, one outside neighbour is enough to list the pixel, so the search stops
                // there.
                for (int32_t m = 0; m < neighbours_; ++m) {
                    if (inside(sampleAt(t, x + kOutlineNeighbours[m].x, y + kOutlineNeighbours[m].y,
                                        o)))
                        continue;
                    code = static_cast<uint8_t>(code | (1u << m));
                    if (!codes) break;
                }
                if (code == 0) continue;
                // Both arrays grow together, so a point and its code share an index if the arrays
                // start at equal length.
                points.add(p);
                if (codes) codes->add(code);
            }
        }
    }

  private:
    // With threshold 128, a sample of 200 is inside normally and outside when inverted.
    bool inside(uint16_t s) const { return (s >= threshold_) != inverted_; }

    // Neighbours within the tile come from the copy already read; the others need a lookup in the
    // plane.
    uint16_t sampleAt(const PixBlk16& t, int x, int y, IntPoint o) {
        if (x >= 0 && x < 64 && y >= 0 && y < 64) return t.getPix(x, y);
        const IntPoint p{o.x + x, o.y + y};
        return plane_.unbounded || plane_.contains(p) ? plane_.getPixel(p) : 0;
    }

    bool neighbourTilesInside(IntPoint o, uint16_t insideValue) {
        static constexpr IntPoint kDiagonal[4] = {{-64, -64}, {64, -64}, {-64, 64}, {64, 64}};
        static constexpr IntPoint kSides[4] = {{0, -64}, {0, 64}, {-64, 0}, {64, 0}};
        // A tile beyond a bounded plane reads as 0, in line with sampleAt. That forces a walk for
        // plain outlines but not for inverted ones.
        auto valueAt = [&](IntPoint d) {
            const IntPoint q{o.x + d.x, o.y + d.y};
            return plane_.unbounded || plane_.tileIntersects(q) ? plane_.tileValue(q) : uint16_t(0);
        };
        // Diagonal tiles matter only with eight neighbours, where a corner pixel looks into them.
        if (neighbours_ == 8)
            for (IntPoint d : kDiagonal)
                if (valueAt(d) != insideValue) return false;
        for (IntPoint d : kSides)
            if (valueAt(d) != insideValue) return false;
        return true;
    }

    FBitmap& plane_;
    uint16_t threshold_;
    bool inverted_;
    int32_t neighbours_;
    BoundRect bounds_;
};

}  // namespace

FBitmap* create1BitMask(FBitmap& layer, bool useOpacity, int32_t threshold) {
    FBitmap* source = useOpacity ? layer.opequePlane : &layer;
    if (!source || !source->isPlane()) return nullptr;
    std::unique_ptr<FBitmap> mask(FBitmap::createPlane(layer.width, layer.height, 0, 1, nullptr));
    if (!mask) return nullptr;
    const auto level = static_cast<uint16_t>(threshold);
    forEachTileOf(*mask, [&](IntPoint o) {
        PixBlk1 bits;
        readCoverageBits(*source, bits, o, false, level);
        if (!bits.hasBits() && bits.value == 0) return;
        // writeTile is handed 16-bit samples although the mask has depth 1, so the bits are
        // widened first.
        PixBlk16 wide(0);
        wide.convertFrom1(bits);
        mask->writeTile(wide, o, false);
    });
    return mask.release();
}

void listOutlinePoints(FBitmap& plane, Array<IntPoint>& points, uint16_t threshold, bool inverted,
                       int32_t connectivity, Array<uint8_t>* codes) {
    if (!inverted && !codes) {
        // Four-connected outline from the coverage bits, a 64-bit row at a time.
        forEachTileOf(plane, [&](IntPoint o) {
            PixBlk1 bits;
            readCoverageBits(plane, bits, o, false, threshold);
            appendSetBits(bits, o, points);
        });
        return;
    }
    OutlineWalk walk(plane, threshold, inverted, connectivity);
    forEachTileOf(plane, [&](IntPoint o) { walk.tile(o, points, codes); });
}

// For a single covered pixel well inside the mask, the inner edge is that pixel, and the outer
// edge is the 4 or 8 uncovered pixels around it.
void edgePoints(FBitmap& mask, Array<IntPoint>& points, uint16_t threshold, bool outer,
                int32_t neighbours) {
    // the outer edge is the inverted outline: the uncovered samples are its inside
    listOutlinePoints(mask, points, threshold, outer, outer ? neighbours : 4, nullptr);
}

}  // namespace JQ
