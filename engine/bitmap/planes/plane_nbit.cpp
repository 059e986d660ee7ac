// Structure of the single-plane bitmaps: construction, kind, fill, invert, compaction and
// packing, the uniform-value queries, whole-plane copy and exchange, memory accounting.

#include "engine/bitmap/planes/plane_nbit.h"

#include <algorithm>
#include <memory>

#include "engine/bitmap/node/compose_mode.h"
#include "engine/bitmap/planes/plane_tile_ops.h"
#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/stack_arc.h"

namespace JQ {

using namespace plane_ops;

// Brings a written value into the stored form, so that it can be compared directly with what
// uniform areas and single-valued tiles hold. In an 8-bit plane 0x1234 keeps its high byte 0x12
// and becomes 0x1212.
template <class Tile, int N>
uint16_t FBitmapNBit<Tile, N>::quantize(uint16_t v) {
    return TileTraits<Tile>::quantize(v);
}

template <class Tile, int N>
FBitmapNBit<Tile, N>::FBitmapNBit(int32_t w, int32_t h, uint8_t t) : FBitmap(w, h, t) {
    // Rounds up to whole super-tiles: a width of 256 gives 1 column, 257 gives 2. A zero or
    // negative size gives 0, so the loops over the table do nothing.
    superCols = w > 0 ? (w + 255) / 256 : 0;
    superRows = h > 0 ? (h + 255) / 256 : 0;
    superTiles = createSuperTiles<Tile>(superCols * superRows);
}

template <class Tile, int N>
FBitmapNBit<Tile, N>::~FBitmapNBit() {
    // The count is recomputed from superCols and superRows, so the table pointer and both counts
    // must change together, as exchangeTable does.
    destroySuperTiles(superTiles, superCols * superRows);
}

template <class Tile, int N>
int32_t FBitmapNBit<Tile, N>::kind() const {
    return N == 16 ? kind16Bit : N == 8 ? kind8Bit : kind1Bit;
}

// An empty colour fills with 0. With flags set, the old content is compared first, tile by tile,
// so that just the tiles that change are invalidated; this has to happen before the last loop
// overwrites that content.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::fill(const PixVec& colour, int32_t flags) {
    const uint16_t v = quantize(colour.size() > 0 ? colour.get(0) : 0);
    if (flags != 0) {
        // Counts tiles inside the plane, not in the table: a width of 100 gives 2 columns,
        // although its super-tile holds 4.
        const int32_t cols = (width + 63) / 64, rows = (height + 63) / 64;
        for (int32_t ty = 0; ty < rows; ++ty) {
            for (int32_t tx = 0; tx < cols; ++tx) {
                Super& s = superOfTile(tx, ty);
                bool same;
                if (s.isUniform()) {
                    same = s.value() == v;
                } else {
                    s.touch();
                    const int i = (tx & 3) + 4 * (ty & 3);
                    // A tile that still has samples or a packed record counts as different, even
                    // if its samples all equal v. That may invalidate more than needed, but spares
                    // unpacking and scanning.
                    same = !hasMemory(s.tiles[i]) && !s.isPacked(i) && s.tiles[i].value == v;
                }
                if (same) continue;
                const BoundRect r = tileRect(IntPoint{tx * 64, ty * 64});
                touchRect(r);
                invalidate(r, true);
            }
        }
    }
    for (int32_t i = 0; i < superCols * superRows; ++i) superTiles[i].setUniform(v);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::invert(int32_t flags) {
    for (int32_t k = 0; k < superCols * superRows; ++k) {
        Super& s = superTiles[k];
        if (s.isUniform()) {
            // Flipping all 16 bits keeps the stored form, so no quantize is needed: 0x1212 in an
            // 8-bit plane becomes 0xEDED, and 0 in a 1-bit plane becomes 0xFFFF.
            s.setValueBits(static_cast<uint16_t>(s.value() ^ 0xFFFF));
            continue;
        }
        s.touch();
        for (int i = 0; i < 16; ++i) {
            // The samples of a packed tile sit in its record, so they must be brought back before
            // the tile can be inverted.
            s.unpackTile(i);
            invertTile(s.tiles[i]);
        }
    }
    if (flags != 0) invalidateAll(true);
}

// Either both bitmaps have an opequePlane and those are compatible in turn, or neither has one.
// Then the other must be of this same template class; sizes are not compared.
template <class Tile, int N>
bool FBitmapNBit<Tile, N>::isCompatible(const FBitmap& other) const {
    if (opequePlane) {
        if (!other.opequePlane || !opequePlane->isCompatible(*other.opequePlane)) return false;
    } else if (other.opequePlane) {
        return false;
    }
    return dynamic_cast<const FBitmapNBit*>(&other) != nullptr;
}

namespace {

// Compacts a node and, recursively, its mask, opequePlane, planes and children. A null node ends
// the recursion, so callers need not test the companions.
void compactTree(FBitmap* node) {
    if (!node) return;
    node->compact();
    compactTree(node->mask);
    compactTree(node->opequePlane);
    for (int32_t i = 0; i < node->planeCount(); ++i) compactTree(node->plane(i));
    for (int32_t i = 0; i < node->childCount(); ++i) compactTree(node->child(i));
}

}  // namespace

template <class Tile, int N>
bool FBitmapNBit<Tile, N>::getUniformColor(PixVec& out) {
    // Must come before the test below: an area whose samples have all become equal still has tiles
    // until compact turns it into a uniform one. The companions are compacted too but have no say
    // in the answer.
    compact();
    compactTree(mask);
    compactTree(opequePlane);
    for (int32_t i = 0; i < childCount(); ++i) compactTree(child(i));
    const int32_t n = superCols * superRows;
    // With no super-tiles there is no value to report. On this and the other false return, out
    // keeps its old content.
    if (n == 0) return false;
    for (int32_t i = 0; i < n; ++i)
        if (!superTiles[i].isUniform() || superTiles[i].value() != superTiles[0].value())
            return false;
    out.clear();
    out.add(superTiles[0].value());
    return true;
}

// Reduces changed super-tiles in two steps: first each tile inside the plane is compacted, then
// the whole area becomes uniform if those tiles all hold one value. The tile step must come first,
// since it can turn samples into the single value the second step compares.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::compact() {
    for (int32_t sy = 0; sy < superRows; ++sy) {
        for (int32_t sx = 0; sx < superCols; ++sx) {
            Super& s = superTiles[sx + sy * superCols];
            // The part of the super-tile inside the plane. With a width of 300, column 1 gives d =
            // 44, so just tile column 0 is visited, over 44 samples; whatever lies beyond the edge
            // cannot keep the area from becoming uniform.
            const int d = std::min(256, width - sx * 256);
            const int e = std::min(256, height - sy * 256);
            // Areas without kChanged are skipped, so code that writes samples has to set that flag
            // or its result is not compacted here.
            if (s.tiles && s.isChanged()) {
                for (int ty = 0; ty < 4 && e - ty * 64 > 0; ++ty)
                    for (int tx = 0; tx < 4 && d - tx * 64 > 0; ++tx)
                        compactArea(s.tiles[tx + 4 * ty], std::min(64, d - tx * 64),
                                    std::min(64, e - ty * 64));
                const Tile& t0 = s.tiles[0];
                if (!hasMemory(t0) && !s.isPacked(0)) {
                    bool all = true;
                    for (int ty = 0; ty * 64 < e && all; ++ty)
                        for (int tx = 0; tx * 64 < d && all; ++tx) {
                            const int i = tx + 4 * ty;
                            // A packed tile is not unpacked for this test; it simply prevents the
                            // area from becoming uniform.
                            all = !hasMemory(s.tiles[i]) && !s.isPacked(i) &&
                                  s.tiles[i].value == t0.value;
                        }
                    if (all) s.setUniform(t0.value);
                }
            }
            // Cleared for uniform areas too, so the next call looks just at what was written
            // since.
            s.flags = static_cast<uint8_t>(s.flags & ~SuperTileBase::kChanged);
        }
    }
}

// Uniform areas have no tiles to pack. Afterwards a tile has to go through unpackTile before its
// samples are used, as getPixel and invert do.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::pack() {
    for (int32_t k = 0; k < superCols * superRows; ++k) {
        Super& s = superTiles[k];
        if (!s.tiles) continue;
        for (int i = 0; i < 16; ++i) s.packTile(i);
    }
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::updateChannelList() {
    channelColors.clear();
    channelColors.append(colorValue);
}

// The caller owns the returned plane.
template <class Tile, int N>
FBitmap* FBitmapNBit<Tile, N>::createEmpty(int32_t w, int32_t h, uint8_t t) {
    return std::make_unique<FBitmapNBit>(w, h, t).release();
}

// A source of another kind is ignored without an error. Tiles are taken one at a time, so a
// uniform source area of a new value leaves 16 single-valued tiles here until compact merges them.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::copyPixelsFrom(FBitmap& source) {
    if (source.kind() != kind()) return;
    auto* src = dynamic_cast<FBitmapNBit*>(&source);
    if (!src) return;
    // Tile positions both tables hold; callers pass planes of the same size.
    const int32_t cols = std::min(tileCols(), src->tileCols());
    const int32_t rows = std::min(tileRows(), src->tileRows());
    Tile tile;
    for (int32_t ty = 0; ty < rows; ++ty) {
        for (int32_t tx = 0; tx < cols; ++tx) {
            src->superOfTile(tx, ty).getTile(tx & 3, ty & 3, tile);
            Super& s = superOfTile(tx, ty);
            // Leaves a uniform area unexpanded when the incoming tile would not change it.
            if (s.isUniform() && !hasMemory(tile) && tile.value == s.value()) continue;
            s.touch();
            // Gives the area its 16 tiles, so that replacing one leaves the other 15 with the old
            // value.
            s.expand();
            const int i = (tx & 3) + 4 * (ty & 3);
            // Drops the packed record of the old tile, which would otherwise still stand for this
            // position.
            if (s.packed) s.packed[i].clear();
            s.tiles[i] = tile;
            s.flags |= SuperTileBase::kChanged;
        }
    }
}

// Takes over size, tag and samples; mask, children and offset are not copied here. The caller owns
// the result.
template <class Tile, int N>
FBitmapNBit<Tile, N>* FBitmapNBit<Tile, N>::clone() {
    auto* copy = std::make_unique<FBitmapNBit>(width, height, tag).release();
    copy->copyPixelsFrom(*this);
    return copy;
}

// Swaps the pointer together with its counts, which indexing and the destructor rely on. Width and
// height are left to swapContent.
template <class Tile, int N>
void FBitmapNBit<Tile, N>::exchangeTable(FBitmapNBit& other) {
    std::swap(superTiles, other.superTiles);
    std::swap(superCols, other.superCols);
    std::swap(superRows, other.superRows);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::swapContent(FBitmap& other, bool flag) {
    auto* o = dynamic_cast<FBitmapNBit*>(&other);
    if (!o || o == this) return;
    if (opequePlane && o->opequePlane) opequePlane->swapContentAndPath(*o->opequePlane, flag);
    if (flag) {
        // Invalidated once with the old offsets and sizes and again after the exchange, so that
        // both the area left and the area newly covered are included.
        invalidateBounds(IntPoint{0, 0}, true);
        o->invalidateBounds(IntPoint{0, 0}, true);
    }
    exchangeTable(*o);
    // Saved first, because the setters below overwrite this node's values before the other node
    // receives them.
    const IntPoint myOffset = offset, otherOffset = o->offset;
    const int32_t myW = width, myH = height;
    setOffset(otherOffset, true);
    o->setOffset(myOffset, true);
    setSize(o->width, o->height);
    o->setSize(myW, myH);
    if (flag) {
        invalidateBounds(IntPoint{0, 0}, true);
        o->invalidateBounds(IntPoint{0, 0}, true);
    }
    delete editMask;
    editMask = nullptr;
    delete o->editMask;
    o->editMask = nullptr;
}

template <class Tile, int N>
uint16_t FBitmapNBit<Tile, N>::tileValue(IntPoint o) {
    if (o.x + 63 < 0 || o.x >= width || o.y + 63 < 0 || o.y >= height) return 0;
    // Every super-tile the square reaches must give the same answer.
    const int32_t c0 = std::max(0, floorDiv(o.x, 256));
    // A square at x = 230 covers 230 to 293 and so reaches columns 0 and 1. One at x = -10 starts
    // in column -1, which is clamped to 0.
    const int32_t c1 = std::min(superCols - 1, floorDiv(o.x + 63, 256));
    const int32_t r0 = std::max(0, floorDiv(o.y, 256));
    const int32_t r1 = std::min(superRows - 1, floorDiv(o.y + 63, 256));
    // Wider than the 16-bit answers, so that -1 can mean that no super-tile has answered yet.
    int32_t answer = -1;
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            const uint16_t a =
                superTiles[c + r * superCols].tileValue(IntPoint{o.x - c * 256, o.y - r * 256});
            if (a == kMixedTile || (answer >= 0 && a != answer)) return kMixedTile;
            answer = a;
        }
    }
    if (answer <= 0) return 0;  // nothing stored under the square, or uniform 0
    // Other uniform values, such as 0x8080, are reported as mixed, as is 0xFFFF under another
    // compose mode.
    if (answer == 0xFFFF && composeMode == kBlendNormal) return 0xFFFF;
    return kMixedTile;
}

// Adds fixed amounts to the tile and packed bytes: two uniform super-tiles without packed records
// count 12 + 2 * 20 = 52.
template <class Tile, int N>
int64_t FBitmapNBit<Tile, N>::memorySize() const {
    int64_t n = 12;
    for (int32_t k = 0; k < superCols * superRows; ++k) {
        const Super& s = superTiles[k];
        n += 20;
        if (s.tiles)
            for (int i = 0; i < 16; ++i) n += tileBytes(s.tiles[i]);
        if (s.packed) n += 128 + s.packedBytes();
    }
    return n;
}

// A 512 x 256 plane has 2 super-tiles and gets level 2; 1024 x 768 has 4 * 3 = 12 and gets 0.
int planeCompressionLevel(int32_t superTileCount) {
    return superTileCount <= 3 ? 2 : superTileCount <= 10 ? 1 : 0;
}

// The member bodies above are in a .cpp file, so these lines are what makes them available to
// other files for the three tile types.
template class FBitmapNBit<PixBlk16, 16>;
template class FBitmapNBit<PixBlk8, 8>;
template class FBitmapNBit<PixBlk1, 1>;

}  // namespace JQ
