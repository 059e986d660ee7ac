#pragma once
// A super-tile: 4 x 4 tiles of 64 x 64 covering 256 x 256 samples of a plane. It is either
// uniform (one value in its word, no tiles, no packed table) or holds its 16 tiles row by row.
// A tile whose packed entry has bytes is stored only there (its in-memory tile is uniform 0
// without memory); every access unpacks it first. Each super-tile owns one entry of the usage
// table of its depth, whose stamps drive the idle packing.

#include <cstdint>
#include <span>

#include "engine/bitmap/geometry/bound_rect.h"
#include "engine/bitmap/tiles/tile_traits.h"

namespace JQ {

class ARCBase;
class TileUsageTable;

// The archive form of one tile while it is packed.
struct PackedTile {
    uint8_t* data = nullptr;  // owned (library allocator)
    int32_t length = 0;
    void clear();  // frees the bytes
};

// What the usage tables and the idle step see of a super-tile of any depth.
class SuperTileBase {
  public:
    static constexpr uint8_t kUniform = 1;
    static constexpr uint8_t kChanged = 2;
    static constexpr uint32_t kValueMask = 0x000FFFF0u;

    uint8_t flags = kUniform;
    uint32_t word = 0;             // bits 0-3 depth tag, 4-19 uniform value, 20-31 kept
    PackedTile* packed = nullptr;  // 16 entries once a tile was packed
    int32_t usageIndex = -1;

    bool isUniform() const { return (flags & kUniform) != 0; }
    bool isChanged() const { return (flags & kChanged) != 0; }
    uint16_t value() const { return static_cast<uint16_t>((word & kValueMask) >> 4); }
    void setValueBits(uint16_t v) { word = (word & ~kValueMask) | (static_cast<uint32_t>(v) << 4); }
    // The 4-bit depth tag read as a signed number (1, -8 or 0).
    int8_t depthTag() const { return static_cast<int8_t>(static_cast<int8_t>(word << 4) >> 4); }
    // Takes the low four bits of a stored depth tag.
    void setDepthTagBits(uint8_t tag) { word = (word & ~0xFu) | (tag & 0xFu); }
    bool isPacked(int i) const { return packed != nullptr && packed[i].data != nullptr; }
    void ensurePacked();  // creates the 16 empty entries once
    // Tile i is held as a copy of these record bytes; its in-memory tile must be uniform 0.
    void keepPacked(int i, std::span<const uint8_t> record);
    void freePacked();  // frees every entry's bytes and the table
    int64_t packedBytes() const;

  protected:
    SuperTileBase() = default;
    ~SuperTileBase() = default;
};

template <class Tile>
class SuperTileOf : public SuperTileBase {
  public:
    using Traits = TileTraits<Tile>;  // what the super-tile needs of its tile type
    Tile* tiles = nullptr;            // 16 tiles, tile (tx, ty) at ty * 4 + tx; null while uniform

    SuperTileOf();  // uniform 0 with the depth tag, registered in the usage table
    ~SuperTileOf();
    SuperTileOf(const SuperTileOf&) = delete;
    SuperTileOf& operator=(const SuperTileOf&) = delete;

    static TileUsageTable& usage();
    void touch();
    // A uniform super-tile gets 16 tiles of its value and the changed bit.
    void expand();
    void setUniform(uint16_t v);
    // out becomes tile (tx, ty): the uniform value, or a copy of the unpacked stored tile.
    void getTile(int tx, int ty, Tile& out);
    // Restores packed tile i; true when it was packed.
    bool unpackTile(int i);
    // Packs tile i unless already packed or uniform after compaction; true when packed.
    bool packTile(int i);
    // Packs each of the 16 tiles (no touch); true when any was packed.
    bool packAll();
    // Touches, returns tx + 4 ty of the point and leaves the point inside that tile.
    int locate(IntPoint& pt);
    // 0 or 0xFFFF when the 64 x 64 area at pt (relative) is known uniform with it, else 0xFFFE.
    uint16_t tileValue(IntPoint pt);
    // Compacts every tile of a changed super-tile and collapses it when all 16 agree; clears
    // the changed bit.
    void compactForSave();
    // The super-tile's pixel record (head, then the 16 tile records or 64 quarter records).
    void save(ARCBase& arc, int level, bool tileForm);

  private:
    void destroyTiles();
};

using SuperTile16 = SuperTileOf<PixBlk16>;
using SuperTile8 = SuperTileOf<PixBlk8>;
using SuperTile1 = SuperTileOf<PixBlk1>;

// A table of n super-tiles from the library allocator (null for n == 0), and its release.
template <class Tile>
SuperTileOf<Tile>* createSuperTiles(int32_t n);
template <class Tile>
void destroySuperTiles(SuperTileOf<Tile>* table, int32_t n);

extern template class SuperTileOf<PixBlk16>;
extern template class SuperTileOf<PixBlk8>;
extern template class SuperTileOf<PixBlk1>;

}  // namespace JQ
