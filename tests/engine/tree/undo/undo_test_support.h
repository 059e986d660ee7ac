#pragma once
// Shared pieces of the undo tests: planes with tile patterns, a snapshot of a whole tree to
// compare states, and the test's own quarter turn and mirror of single planes (the transform
// code is not part of these tests).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string_view>
#include <vector>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/tree/undo/undo_geometry.h"

namespace undotest {

using namespace JQ;

// A tile whose sample (x, y) is seed + 3x + 5y (wrapping); seed 0 gives a non-uniform tile.
inline PixBlk16 patternTile(uint16_t seed) {
    PixBlk16 t(0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) t.setSample(x, y, static_cast<uint16_t>(seed + 3 * x + 5 * y));
    }
    return t;
}

// A plane of the depth with every tile written with a pattern (or a uniform value).
inline FBitmap* patternedPlane(int32_t w, int32_t h, int32_t bits, uint16_t seed) {
    FBitmap* p = FBitmap::createPlane(w, h, 0, bits, nullptr);
    for (int32_t y = 0; y < h; y += 64) {
        for (int32_t x = 0; x < w; x += 64) {
            const auto s = static_cast<uint16_t>(seed + 97 * x + 31 * y);
            p->writeTile((x / 64 + y / 64) % 3 == 2 ? PixBlk16(s) : patternTile(s), {x, y}, false);
        }
    }
    return p;
}

// The samples of a tile that lie inside the node, one hash per row (a uniform tile hashes like
// a block of its value: the form does not count).
inline void describeTile(const PixBlk16& tile, const FBitmap& n, IntPoint origin,
                         std::vector<int64_t>& out) {
    const int32_t columns = std::min(64, n.width - origin.x);
    const int32_t rows = std::min(64, n.height - origin.y);
    uint16_t uniformRow[64];
    std::fill(std::begin(uniformRow), std::end(uniformRow), tile.value);
    for (int32_t y = 0; y < rows; ++y) {
        const uint16_t* samples = tile.data ? tile.data + y * 64 : uniformRow;
        const auto* row = reinterpret_cast<const char*>(samples);
        out.push_back(static_cast<int64_t>(
            std::hash<std::string_view>{}(std::string_view(row, size_t(columns) * 2))));
    }
}

// Every observable part of a tree as numbers: kinds, sizes, offsets, flags, the samples inside
// each bounded node (a hash per row of its channel tiles), opacity planes, planes and children, in
// tree order.
inline void describeInto(FBitmap& n, std::vector<int64_t>& out) {
    out.insert(out.end(), {n.kind(), n.width, n.height, n.offset.x, n.offset.y, n.visible,
                           n.editable, n.inEditList, n.planeCount(), n.childCount()});
    if (n.isPlane() || n.isMultiPlane()) {
        for (int32_t y = 0; y < n.height; y += 64) {
            for (int32_t x = 0; x < n.width; x += 64) {
                TileList tiles;
                n.getTiles(tiles, {x, y});
                out.push_back(tiles.size());
                for (int32_t i = 0; i < tiles.size(); ++i) describeTile(tiles[i], n, {x, y}, out);
            }
        }
    }
    out.push_back(n.opequePlane ? 1 : 0);
    if (n.opequePlane) describeInto(*n.opequePlane, out);
    if (!n.isMultiPlane()) {
        for (int32_t i = 0; i < n.planeCount(); ++i) {
            FBitmap* p = n.plane(i);
            out.push_back(p ? 1 : -1);
            if (p) describeInto(*p, out);
        }
    }
    for (FBitmap* c : n.children()) describeInto(*c, out);
}

inline std::vector<int64_t> describe(FBitmap& n) {
    std::vector<int64_t> out;
    describeInto(n, out);
    return out;
}

// A quarter turn (clockwise) of a single plane, sample by sample.
inline FBitmap* turnPlane(FBitmap& source, int32_t turns, bool /*flag*/) {
    if (!source.isPlane()) return nullptr;
    const int32_t q = turns & 3;
    const int32_t w = source.width, h = source.height;
    const bool odd = (q & 1) != 0;
    FBitmap* out = source.createEmpty(odd ? h : w, odd ? w : h, source.tag);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            IntPoint to{x, y};
            if (q == 1) to = {h - 1 - y, x};
            if (q == 2) to = {w - 1 - x, h - 1 - y};
            if (q == 3) to = {y, w - 1 - x};
            out->setPixel(to, source.getPixel({x, y}), false);
        }
    }
    return out;
}

// Mirrors a single plane in place.
inline void mirrorPlane(FBitmap& plane, bool topBottom, bool leftRight, bool /*flag*/) {
    std::vector<uint16_t> samples;
    for (int32_t y = 0; y < plane.height; ++y) {
        for (int32_t x = 0; x < plane.width; ++x) samples.push_back(plane.getPixel({x, y}));
    }
    for (int32_t y = 0; y < plane.height; ++y) {
        for (int32_t x = 0; x < plane.width; ++x) {
            const int32_t sx = leftRight ? plane.width - 1 - x : x;
            const int32_t sy = topBottom ? plane.height - 1 - y : y;
            plane.setPixel({x, y}, samples[static_cast<size_t>(sy * plane.width + sx)], false);
        }
    }
}

// Installs the test's turn and mirror for the lifetime of the object.
class PlaneTransforms {
  public:
    PlaneTransforms() : saved_(undoTransforms()) {
        undoTransforms().createRotated90 = &turnPlane;
        undoTransforms().mirror = &mirrorPlane;
    }
    ~PlaneTransforms() { undoTransforms() = saved_; }
    PlaneTransforms(const PlaneTransforms&) = delete;
    PlaneTransforms& operator=(const PlaneTransforms&) = delete;

  private:
    UndoTransforms saved_;
};

}  // namespace undotest
