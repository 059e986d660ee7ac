/*
 * Moves a super-tile between its storage forms: one value, 16 tiles in memory, or a packed record
 * in place of single tiles. Expansion creates the tiles, packing and unpacking move one tile at a
 * time, and a collapse returns the whole to one value. Each super-tile registers its own address
 * in the usage table of its depth, so it has to stay at that address until its destructor takes it
 * out again. Saving first collapses what it can and then writes a head, followed by tile data
 * unless the super-tile is uniform.
 */
#include "engine/bitmap/planes/super_tile.h"

#include <cstring>
#include <new>

#include "engine/bitmap/codec/tile_codec8.h"
#include "engine/bitmap/planes/usage_table.h"
#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/stack_arc.h"

namespace JQ {

namespace {

constexpr int kTiles = 16;

// The tiles of 16-tile arrays come from the library allocator like every tile structure.
template <class Tile>
Tile* newTiles(uint16_t v) {
    // This is raw storage, so each tile is constructed in place; deleteTiles mirrors it by running
    // the destructors before it frees the array.
    Tile* t = static_cast<Tile*>(allocMemory(sizeof(Tile) * kTiles));
    for (int i = 0; i < kTiles; ++i) {
        new (&t[i]) Tile();
        TileTraits<Tile>::makeUniform(t[i], v);
    }
    return t;
}

template <class Tile>
void deleteTiles(Tile* t) {
    if (!t) return;
    for (int i = 0; i < kTiles; ++i) t[i].~Tile();
    freeMemory(t);
}

// Tile i holds no samples in memory or packed: its value stands for it.
template <class Tile>
bool areaMemoryless(const SuperTileBase& s, const Tile& t, int i) {
    // Both tests are needed: a packed tile has no samples in memory either, and its placeholder 0
    // would be taken for its real value.
    return !TileTraits<Tile>::hasMemory(t) && !s.isPacked(i);
}

}  // namespace

// ---- PackedTile and the common part ----

void PackedTile::clear() {
    freeMemory(data);
    data = nullptr;
    length = 0;
}

void SuperTileBase::ensurePacked() {
    if (packed) return;
    packed = static_cast<PackedTile*>(allocMemory(sizeof(PackedTile) * kTiles));
    for (int i = 0; i < kTiles; ++i) new (&packed[i]) PackedTile();
}

// An empty record leaves the entry without bytes, which isPacked reads as not packed. The record
// must not point into the entry being replaced, because clear() frees those bytes before the copy.
void SuperTileBase::keepPacked(int i, std::span<const uint8_t> record) {
    ensurePacked();
    PackedTile& p = packed[i];
    p.clear();
    if (record.empty()) return;
    auto* bytes = static_cast<uint8_t*>(allocMemory(record.size()));
    std::memcpy(bytes, record.data(), record.size());
    p.data = bytes;
    p.length = static_cast<int32_t>(record.size());
}

void SuperTileBase::freePacked() {
    if (!packed) return;
    for (int i = 0; i < kTiles; ++i) packed[i].clear();
    freeMemory(packed);
    packed = nullptr;
}

int64_t SuperTileBase::packedBytes() const {
    int64_t n = 0;
    if (packed)
        for (int i = 0; i < kTiles; ++i) n += packed[i].length;
    return n;
}

// ---- SuperTileOf ----

template <class Tile>
TileUsageTable& SuperTileOf<Tile>::usage() {
    if constexpr (Traits::kBits == 16)
        return usageTable16();
    else if constexpr (Traits::kBits == 8)
        return usageTable8();
    else
        return usageTable1();
}

template <class Tile>
SuperTileOf<Tile>::SuperTileOf() {
    flags = kUniform;
    // Clears the tag and the value together, so the super-tile starts at value 0, and keeps bits
    // 20 to 31.
    word = (word & 0xFFF00000u) | Traits::kTag;
    usageIndex = usage().add(this);
}

template <class Tile>
SuperTileOf<Tile>::~SuperTileOf() {
    usage().remove(usageIndex);
    destroyTiles();
    freePacked();
}

template <class Tile>
void SuperTileOf<Tile>::destroyTiles() {
    deleteTiles(tiles);
    tiles = nullptr;
}

template <class Tile>
void SuperTileOf<Tile>::touch() {
    usage().touch(usageIndex);
}

// Does nothing, not even a touch, when the tiles already exist, so writers call touch() themselves
// afterwards. The changed bit makes compactForSave examine the new tiles and collapse them again
// if they still agree.
template <class Tile>
void SuperTileOf<Tile>::expand() {
    if (!isUniform()) return;
    touch();
    tiles = newTiles<Tile>(value());
    flags = static_cast<uint8_t>((flags & ~kUniform) | kChanged);
}

// The value comes by copy, so compactForSave can pass tiles[0].value although the tiles are
// destroyed before it is stored. Packed records go too, as their samples are replaced by v.
template <class Tile>
void SuperTileOf<Tile>::setUniform(uint16_t v) {
    touch();
    destroyTiles();
    setValueBits(v);
    flags = static_cast<uint8_t>((flags | kUniform) & ~kChanged);
    freePacked();
}

// Leaves the usage stamp alone; callers touch the super-tile themselves when the access should
// count as use.
template <class Tile>
bool SuperTileOf<Tile>::unpackTile(int i) {
    if (!isPacked(i)) return false;
    PackedTile& p = packed[i];
    MemArc arc(static_cast<const void*>(p.data), p.length);
    // On a malformed record the bytes stay: they are the only copy of the samples.
    Traits::read(tiles[i], arc);
    p.clear();
    return true;
}

template <class Tile>
void SuperTileOf<Tile>::getTile(int tx, int ty, Tile& out) {
    if (isUniform()) {
        Traits::makeUniform(out, value());
        return;
    }
    touch();
    const int i = tx + 4 * ty;
    unpackTile(i);
    out = tiles[i];  // blocks are shared, 1-bit bits copied
}

template <class Tile>
bool SuperTileOf<Tile>::packTile(int i) {
    if (!tiles || isPacked(i)) return false;
    Tile& t = tiles[i];
    // Compacting first lets a tile whose samples all agree drop its memory; its value then says
    // everything and no record is made.
    Traits::compact(t);
    if (!Traits::hasMemory(t)) return false;
    TileStackArc arc;
    Traits::write(t, arc, 2);
    ensurePacked();
    PackedTile& p = packed[i];
    uint8_t* bytes = static_cast<uint8_t*>(allocMemory(static_cast<size_t>(arc.position)));
    std::memcpy(bytes, arc.storage, static_cast<size_t>(arc.position));
    p.clear();
    p.data = bytes;
    p.length = arc.position;
    // The samples are given up only here, after the record holds them. Uniform 0 is the
    // placeholder that the rest of the code expects for a packed tile.
    Traits::makeUniform(t, 0);
    return true;
}

template <class Tile>
bool SuperTileOf<Tile>::packAll() {
    if (isUniform() || !tiles) return false;
    bool any = false;
    // The |= calls packTile for each tile; a short-circuiting || would stop packing after the
    // first success.
    for (int i = 0; i < kTiles; ++i) any |= packTile(i);
    return any;
}

// Expects a point inside the super-tile. For (200, 70) the tile is 3 + 4 * 1 = 7 and the point
// becomes (8, 6).
template <class Tile>
int SuperTileOf<Tile>::locate(IntPoint& pt) {
    touch();
    const int i = pt.x / 64 + 4 * (pt.y / 64);
    pt.x %= 64;
    pt.y %= 64;
    return i;
}

template <class Tile>
uint16_t SuperTileOf<Tile>::tileValue(IntPoint pt) {
    if (pt.x + 63 < 0 || pt.x >= 256 || pt.y + 63 < 0 || pt.y >= 256) return 0;
    if (isUniform()) {
        const uint16_t v = value();
        // Values between the two extremes are reported as 0xFFFE even though the area is uniform.
        return (v == 0 || v == 0xFFFF) ? v : 0xFFFE;
    }
    touch();
    // Truncating division as in the rest of the super-tile addressing; a negative offset
    // (the square starting left of or above this super-tile) lands on tile column/row 0.
    const int cx = pt.x / 64 < 0 ? 0 : pt.x / 64;
    const int cy = pt.y / 64 < 0 ? 0 : pt.y / 64;
    const int d = cx + 4 * cy;
    const Tile& t = tiles[d];
    if (!areaMemoryless(*this, t, d) || (t.value != 0 && t.value != 0xFFFF)) return 0xFFFE;
    const auto same = [&](int j) {
        return areaMemoryless(*this, tiles[j], j) && tiles[j].value == t.value;
    };
    // Off the grid, the neighbours are taken in by a cheap rule that may include a tile the
    // area does not reach; that can only make the answer more cautious.
    if (pt.x % 64 != 0 || pt.y % 64 != 0) {
        // The area can reach the tile to the right, the one below and the one diagonal to them. At
        // (70, 10) d is 1, and tiles 2, 5 and 6 must match it. At (64, 10) tiles 2 and 6 are
        // compared too, though the area covers only columns 64 to 127.
        if (pt.x != 0 && cx < 3 && !same(d + 1)) return 0xFFFE;
        if (pt.y != 0 && cy <= 2 && (!same(d + 4) || (d % 4 < 3 && !same(d + 5)))) return 0xFFFE;
    }
    return t.value;
}

template <class Tile>
void SuperTileOf<Tile>::compactForSave() {
    // Without the changed bit nothing was written since the last look, so the tiles are not
    // examined again. One packed tile is enough to prevent the collapse, because areaMemoryless
    // fails for it.
    if (tiles && isChanged()) {
        for (int i = 0; i < kTiles; ++i) Traits::compact(tiles[i]);
        bool all = areaMemoryless(*this, tiles[0], 0);
        for (int i = 1; i < kTiles && all; ++i)
            all = areaMemoryless(*this, tiles[i], i) && tiles[i].value == tiles[0].value;
        if (all) setUniform(tiles[0].value);
    }
    flags = static_cast<uint8_t>(flags & ~kChanged);
}

template <class Tile>
void SuperTileOf<Tile>::save(ARCBase& arc, int level, bool tileForm) {
    compactForSave();
    arc.writeShort(value());
    arc.writeByte(tileForm ? 2 : 0);
    arc.writeByte(static_cast<uint8_t>(depthTag()));
    arc.writeInt(isUniform() ? 0 : 1);
    if (isUniform()) return;
    if (tileForm) {
        for (int i = 0; i < kTiles; ++i) {
            if (isPacked(i)) {
                // A packed record goes out as it is, without being decoded, so level has no effect
                // on it.
                arc.writeInt(packed[i].length);
                arc.write(packed[i].data, packed[i].length);
                continue;
            }
            // Built aside because the length has to be written before the bytes.
            TileStackArc tmp;
            Traits::write(tiles[i], tmp, level);
            arc.writeInt(tmp.position);
            arc.write(tmp.storage, tmp.position);
        }
        return;
    }
    touch();
    PixBlk8 eight[kTiles];
    for (int i = 0; i < kTiles; ++i) {
        // In this form the tiles are unpacked for good, so saving can raise the memory the
        // super-tile uses.
        unpackTile(i);
        Traits::toEight(tiles[i], eight[i]);
    }
    for (int qy = 0; qy < 8; ++qy) {
        for (int qx = 0; qx < 8; ++qx) {
            // The quarters run row by row across the whole super-tile, not tile by tile. Quarter
            // qx = 5, qy = 2 comes from tile 2 + 4 * 1 = 6, at its right half and upper half.
            const PixBlk8& t = eight[(qx / 2) + 4 * (qy / 2)];
            writeTile8(arc, t.hasBlock() ? t.data : nullptr, t.value, qx % 2, qy % 2, level);
        }
    }
}

template <class Tile>
SuperTileOf<Tile>* createSuperTiles(int32_t n) {
    if (n <= 0) return nullptr;
    auto* table = static_cast<SuperTileOf<Tile>*>(
        allocMemory(sizeof(SuperTileOf<Tile>) * static_cast<size_t>(n)));
    // Counts the finished objects, so that a throwing constructor leads to the destruction of just
    // those, which also takes them out of the usage table.
    int32_t made = 0;
    try {
        for (; made < n; ++made) new (&table[made]) SuperTileOf<Tile>();
    } catch (...) {
        destroySuperTiles(table, made);
        throw;
    }
    return table;
}

template <class Tile>
void destroySuperTiles(SuperTileOf<Tile>* table, int32_t n) {
    if (!table) return;
    for (int32_t i = 0; i < n; ++i) table[i].~SuperTileOf<Tile>();
    freeMemory(table);
}

template class SuperTileOf<PixBlk16>;
template class SuperTileOf<PixBlk8>;
template class SuperTileOf<PixBlk1>;
template SuperTileOf<PixBlk16>* createSuperTiles<PixBlk16>(int32_t);
template SuperTileOf<PixBlk8>* createSuperTiles<PixBlk8>(int32_t);
template SuperTileOf<PixBlk1>* createSuperTiles<PixBlk1>(int32_t);
template void destroySuperTiles<PixBlk16>(SuperTileOf<PixBlk16>*, int32_t);
template void destroySuperTiles<PixBlk8>(SuperTileOf<PixBlk8>*, int32_t);
template void destroySuperTiles<PixBlk1>(SuperTileOf<PixBlk1>*, int32_t);

}  // namespace JQ
