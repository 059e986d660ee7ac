// 64 x 64 square reads and writes of the single-plane bitmaps at any position, and the copy
// and exchange of single stored tiles between two planes. Aligned squares share blocks; parts
// of a square outside every super-tile are skipped.

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/tiles/pix_blk1_ops.h"
#include "engine/bitmap/planes/plane_nbit.h"
#include "engine/bitmap/planes/plane_tile_ops.h"
#include "engine/bitmap/tiles/tile_list.h"

namespace JQ {

namespace {

// ---- stored tile -> 16- or 8-bit square, at the same position or shifted ----
// Shifted forms: out(x, y) = stored(x + dx, y + dy) where both lie inside the tile.

void readAligned(const PixBlk16& s, PixBlk16& out) {
    // Overloads let readSquare and writeTile choose the conversion at compile time from the stored
    // and the outside tile type.
    out = s;
}
void readAligned(const PixBlk16& s, PixBlk8& out) {
    out.convertFrom16(s);
}
void readAligned(const PixBlk8& s, PixBlk16& out) {
    out.copyFrom(s);
}
void readAligned(const PixBlk8& s, PixBlk8& out) {
    out = s;
}
void readAligned(const PixBlk1& s, PixBlk16& out) {
    PixBlk1Ops::readInto16(s, out, 0, 0);
}
void readAligned(const PixBlk1& s, PixBlk8& out) {
    PixBlk1Ops::readInto8(s, out, 0, 0);
}

// The offset is the square's origin relative to the stored tile and may be negative. A square at
// dx = 100 meets tile column 1 with offset 36, filling out columns 0 to 27, and column 2 with
// offset -28, filling columns 28 to 63.
void readShifted(const PixBlk16& s, PixBlk16& out, int dx, int dy) {
    s.copyShifted(out, dx, dy);
}
void readShifted(const PixBlk16& s, PixBlk8& out, int dx, int dy) {
    s.copyShiftedTo8(out, dx, dy);
}
void readShifted(const PixBlk8& s, PixBlk16& out, int dx, int dy) {
    s.copyShiftedTo16(out, dx, dy);
}
void readShifted(const PixBlk8& s, PixBlk8& out, int dx, int dy) {
    s.copyShifted(out, dx, dy);
}
void readShifted(const PixBlk1& s, PixBlk16& out, int dx, int dy) {
    PixBlk1Ops::readInto16(s, out, dx, dy);
}
void readShifted(const PixBlk1& s, PixBlk8& out, int dx, int dy) {
    PixBlk1Ops::readInto8(s, out, dx, dy);
}

// ---- 16-bit square -> stored tile ----
// Shifted: stored(x, y) = square(x + ex, y + ey) where both lie inside the tile.

void writeAligned(const PixBlk16& t, PixBlk16& s) {
    s = t;
}
void writeAligned(const PixBlk16& t, PixBlk8& s) {
    s.convertFrom16(t);
}
void writeAligned(const PixBlk16& t, PixBlk1& s) {
    s.assignThreshold(t);
}

void writeShifted(const PixBlk16& t, PixBlk16& s, int ex, int ey) {
    t.copyShifted(s, ex, ey);
}
void writeShifted(const PixBlk16& t, PixBlk8& s, int ex, int ey) {
    // This call is made on the destination and takes the offset with the opposite sign to
    // copyShifted, hence the minus.
    s.copyShiftedFrom16(t, -ex, -ey);
}
void writeShifted(const PixBlk16& t, PixBlk1& s, int ex, int ey) {
    s.copyShiftedFrom(t, -ex, -ey);
}

// Sets columns x0..x1 and rows y0..y1 of out to v (a 16-bit value); settles to uniform.
template <class Sample>
void fillPart(PixBlkOf<Sample>& out, int x0, int x1, int y0, int y1, uint16_t v) {
    Sample* d = out.writableData();
    const Sample sample = PixBlkOf<Sample>::sampleOf(v);
    for (int y = y0; y <= y1; ++y)
        std::fill(d + y * kTileSide + x0, d + y * kTileSide + x1 + 1, sample);
    // A square filled from several uniform super-tiles can end up with one value; settling it
    // drops the block and lets readSquare skip later parts of that value. The argument d[0] is
    // read before setUniform runs.
    if (out.allSamplesEqual()) out.setUniform(PixBlkOf<Sample>::valueOf(d[0]));
}

// The uniform value an output tile holds for a stored value.
template <class Sample>
uint16_t outValue(const PixBlkOf<Sample>&, uint16_t v) {
    // The round trip through the sample type gives the value as the output tile would hold it, so
    // it can be compared with t.value.
    return PixBlkOf<Sample>::valueOf(PixBlkOf<Sample>::sampleOf(v));
}

// Columns c0 to c1 and rows r0 to r1 of super-tiles, both ends included.
struct SuperRange {
    int32_t c0, c1, r0, r1;
};

template <class Plane>
bool squareMisses(const Plane& p, IntPoint o) {
    // An origin of -64 misses, as its last sample is at -1; an origin of -63 still reaches sample
    // 0.
    return p.superCols <= 0 || p.superRows <= 0 || o.x + 63 < 0 || o.x >= p.width || o.y + 63 < 0 ||
           o.y >= p.height;
}

template <class Plane>
SuperRange superRange(const Plane& p, IntPoint o) {
    // Floor division keeps negative origins in order before the clamp to 0. An origin x of 230
    // ends at 293 and gives columns 0 to 1, provided the plane has a second one.
    return {std::max(0, floorDiv(o.x, 256)),
            std::min(p.superCols - 1, std::max(0, floorDiv(o.x + 63, 256))),
            std::max(0, floorDiv(o.y, 256)),
            std::min(p.superRows - 1, std::max(0, floorDiv(o.y + 63, 256)))};
}

bool partMisses(int dx, int dy) {
    return dx + 63 < 0 || dx >= 256 || dy + 63 < 0 || dy >= 256;
}

// The stored tiles (tx, ty) of a super-tile that the square at (dx, dy) overlaps.
int firstTile(int d) {
    // For d = 230 the range is tile 3 alone, because 293 / 64 = 4 is clamped to 3; for d = -10 it
    // is tile 0 alone.
    return std::max(0, floorDiv(d, 64));
}
int lastTile(int d) {
    return std::min(3, floorDiv(d + 63, 64));
}

template <class Tile, int N, class Out>
void readSquare(FBitmapNBit<Tile, N>& p, Out& t, IntPoint o) {
    using Super = SuperTileOf<Tile>;
    // Leaves t as the caller passed it; samples of the square outside the super-tiles keep their
    // old content in the same way.
    if (squareMisses(p, o)) return;
    const SuperRange r = superRange(p, o);
    Super& first = p.superTiles[r.c0 + r.r0 * p.superCols];
    // The shortcut needs the whole square inside the plane, since setUniform would also overwrite
    // samples that lie outside.
    if (first.isUniform() && o.x >= 0 && o.x + 63 < p.width && o.y >= 0 && o.y + 63 < p.height) {
        bool same = true;
        for (int32_t row = r.r0; row <= r.r1 && same; ++row)
            for (int32_t col = r.c0; col <= r.c1 && same; ++col) {
                const Super& s = p.superTiles[col + row * p.superCols];
                same = s.isUniform() && s.value() == first.value();
            }
        if (same) {
            t.setUniform(outValue(t, first.value()));
            return;
        }
    }
    for (int32_t row = r.r0; row <= r.r1; ++row) {
        for (int32_t col = r.c0; col <= r.c1; ++col) {
            Super& s = p.superTiles[col + row * p.superCols];
            const int dx = o.x - col * 256, dy = o.y - row * 256;
            if (partMisses(dx, dy)) continue;
            if (s.isUniform()) {
                const uint16_t v = outValue(t, s.value());
                // Keeps a uniform output tile from getting a block when this part would add the
                // same value.
                if (!t.hasBlock() && t.value == v) continue;
                if (dx >= 0 && dx + 63 < 256 && dy >= 0 && dy + 63 < 256) {
                    t.setUniform(v);
                    continue;
                }
                // Turns the overlap into output columns and rows. With dx = 230 columns 0 to 25
                // are filled, and the next super-tile, with dx = -26, fills 26 to 63.
                fillPart(t, std::max(0, -dx), std::min(63, 255 - dx), std::max(0, -dy),
                         std::min(63, 255 - dy), v);
                continue;
            }
            s.touch();
            if (floorMod(dx, 64) == 0 && floorMod(dy, 64) == 0) {
                // Plain division is enough: partMisses has ruled out -64 and below, so aligned
                // offsets run from 0 to 192.
                const int i = dx / 64 + 4 * (dy / 64);
                if (s.isPacked(i)) {
                    // Decoded aside: the stored tile stays packed.
                    Tile decoded;
                    MemArc arc(static_cast<const void*>(s.packed[i].data), s.packed[i].length);
                    TileTraits<Tile>::read(decoded, arc);
                    readAligned(decoded, t);
                } else {
                    readAligned(s.tiles[i], t);
                }
                continue;
            }
            for (int ty = firstTile(dy); ty <= lastTile(dy); ++ty) {
                for (int tx = firstTile(dx); tx <= lastTile(dx); ++tx) {
                    const int i = tx + 4 * ty;
                    // Unlike the aligned case, this puts the tile back into memory and frees its
                    // record.
                    s.unpackTile(i);
                    readShifted(s.tiles[i], t, dx - tx * 64, dy - ty * 64);
                }
            }
        }
    }
}

}  // namespace

template <class Tile, int N>
void FBitmapNBit<Tile, N>::readTile16(PixBlk16& out, IntPoint origin) {
    readSquare(*this, out, origin);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::readTile8(PixBlk8& out, IntPoint origin) {
    readSquare(*this, out, origin);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::getTiles(TileList& out, IntPoint origin) {
    out.resize(1);
    readTile16(out.at(0), origin);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::writeTile(const PixBlk16& tile, IntPoint o, bool /*flag*/) {
    if (squareMisses(*this, o)) return;
    // Pinned: the caller's tile may share a block that the writes below release.
    const PixBlk16 t(tile);
    const SuperRange r = superRange(*this, o);
    for (int32_t row = r.r0; row <= r.r1; ++row) {
        for (int32_t col = r.c0; col <= r.c1; ++col) {
            Super& s = superTiles[col + row * superCols];
            const int dx = o.x - col * 256, dy = o.y - row * 256;
            if (partMisses(dx, dy)) continue;
            // Compares in the plane's own depth, so a tile that differs only in what quantize
            // drops does not expand the super-tile.
            if (s.isUniform() && !t.hasBlock() && quantize(t.value) == s.value()) continue;
            s.expand();
            s.touch();
            if (floorMod(dx, 64) == 0 && floorMod(dy, 64) == 0) {
                const int i = dx / 64 + 4 * (dy / 64);
                // An aligned write replaces the whole tile, so the record is dropped without
                // decoding. If it stayed, the next unpack would overwrite the new samples.
                if (s.packed) s.packed[i].clear();
                writeAligned(t, s.tiles[i]);
            } else {
                for (int ty = firstTile(dy); ty <= lastTile(dy); ++ty) {
                    for (int tx = firstTile(dx); tx <= lastTile(dx); ++tx) {
                        const int i = tx + 4 * ty;
                        // A shifted write covers only part of the tile, so the old samples around
                        // it are needed.
                        s.unpackTile(i);
                        // The mirror of the read offsets: with dx = 100, tile column 2 gets 128 -
                        // 100 = 28, so its columns 0 to 35 come from square columns 28 to 63.
                        writeShifted(t, s.tiles[i], tx * 64 - dx, ty * 64 - dy);
                    }
                }
            }
            s.flags |= SuperTileBase::kChanged;
        }
    }
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::writeTileColor(const TileList& tiles, IntPoint origin, bool flag) {
    if (tiles.size() == 0) return;
    writeTile(tiles.at(0), origin, flag);
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::copyTileFromAt(int32_t tx, int32_t ty, int32_t sx, int32_t sy,
                                          FBitmap& source) {
    // The cast succeeds only for a plane of the same tile type and depth; other sources are
    // ignored.
    auto* src = dynamic_cast<FBitmapNBit*>(&source);
    if (!src) return;
    if (tx < 0 || ty < 0 || tx >= tileCols() || ty >= tileRows()) return;
    if (sx < 0 || sy < 0 || sx >= src->tileCols() || sy >= src->tileRows()) return;
    Super& P = superOfTile(tx, ty);
    Super& Q = src->superOfTile(sx, sy);
    if (P.isUniform() && Q.isUniform() && P.value() == Q.value()) return;
    P.touch();
    P.expand();
    // The low two bits pick the place inside the super-tile: tile (6, 5) has index 2 + 4 * 1 = 6.
    const int i = (tx & 3) + 4 * (ty & 3), j = (sx & 3) + 4 * (sy & 3);
    // Copying a tile onto itself must stop here, because the clear below would free the record
    // that is about to be copied.
    if (&P == &Q && i == j) return;
    // The super-tile's content changed: compaction must look at it again.
    P.flags |= SuperTileBase::kChanged;
    if (P.packed) P.packed[i].clear();
    Tile& target = P.tiles[i];
    if (Q.isUniform()) {
        TileTraits<Tile>::makeUniform(target, Q.value());
    } else if (Q.isPacked(j)) {
        // A packed source is copied as a record without decoding it. Each side owns its bytes, and
        // the target tile becomes the uniform 0 placeholder.
        P.ensurePacked();
        TileTraits<Tile>::makeUniform(target, 0);
        const PackedTile& from = Q.packed[j];
        auto* bytes = static_cast<uint8_t*>(allocMemory(static_cast<size_t>(from.length)));
        std::memcpy(bytes, from.data, static_cast<size_t>(from.length));
        P.packed[i].data = bytes;
        P.packed[i].length = from.length;
    } else {
        target = Q.tiles[j];
    }
}

template <class Tile, int N>
void FBitmapNBit<Tile, N>::swapTile(int32_t tx, int32_t ty, FBitmap& other) {
    auto* o = dynamic_cast<FBitmapNBit*>(&other);
    // Both tiles have the same position, so within one plane there is nothing to exchange.
    if (!o || o == this) return;
    if (tx < 0 || ty < 0 || tx >= tileCols() || ty >= tileRows()) return;
    if (tx >= o->tileCols() || ty >= o->tileRows()) return;
    Super& P = superOfTile(tx, ty);
    Super& Q = o->superOfTile(tx, ty);
    if (P.isUniform() && Q.isUniform() && P.value() == Q.value()) return;
    P.touch();
    P.expand();
    Q.expand();
    const int i = (tx & 3) + 4 * (ty & 3);
    // Both super-tiles changed: compaction must look at them again.
    P.flags |= SuperTileBase::kChanged;
    Q.flags |= SuperTileBase::kChanged;
    Tile& a = P.tiles[i];
    Tile& b = Q.tiles[i];
    if (P.packed || Q.packed) {
        P.ensurePacked();
        Q.ensurePacked();
        // Read before the swap, which reverses the two answers. When both are packed, both tiles
        // in memory are already uniform 0 and swapping the entries is enough.
        const bool pa = P.isPacked(i), pb = Q.isPacked(i);
        if (pa || pb) {
            // The packed bytes change sides; the unpacked tile goes the other way and leaves
            // uniform 0 behind, the in-memory form of a packed tile.
            std::swap(P.packed[i], Q.packed[i]);
            if (pb && !pa) {
                // With only Q packed, its record now belongs to P, so the samples of a move to b
                // before a is reset.
                b = a;
                TileTraits<Tile>::makeUniform(a, 0);
            } else if (pa && !pb) {
                a = b;
                TileTraits<Tile>::makeUniform(b, 0);
            }
            return;
        }
    }
    std::swap(a, b);
}

template class FBitmapNBit<PixBlk16, 16>;
template class FBitmapNBit<PixBlk8, 8>;
template class FBitmapNBit<PixBlk1, 1>;

}  // namespace JQ
