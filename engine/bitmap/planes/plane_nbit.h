#pragma once
// Single-plane tiled bitmaps of 16, 8 and 1 bits: a table of super-tiles (256 x 256 samples,
// superCols a row) over 64 x 64 tiles. A uniform area costs one super-tile entry; blocks are
// shared copy-on-write; idle tiles may be packed and are unpacked on access.
//
// Every value at the interface is 16-bit. An 8-bit plane stores the high byte and reads b * 257;
// a 1-bit plane stores bit 15 and reads 0xFFFF or 0. Uniform values are kept in that stored
// form too, so a sample reads the same whether its super-tile is uniform or not.
//
// Point operations take points inside the plane (the node's guarded accessors clip); the tile
// reads and writes take any point and skip what lies outside every super-tile.

#include <cstdint>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/planes/super_tile.h"

namespace JQ {

template <class Tile, int N>
class FBitmapNBit : public FBitmap {
  public:
    using Super = SuperTileOf<Tile>;

    Super* superTiles = nullptr;  // owned, row by row
    int32_t superCols = 0;        // (width + 255) / 256
    int32_t superRows = 0;        // (height + 255) / 256

    FBitmapNBit(int32_t width, int32_t height, uint8_t tag);
    ~FBitmapNBit() override;

    void swapContent(FBitmap& other, bool flag) override;
    int32_t kind() const override;
    void fill(const PixVec& colour, int32_t flags) override;
    void invert(int32_t flags) override;
    bool isCompatible(const FBitmap& other) const override;
    // Compacts the plane (and its companions), then answers the single value, if any.
    bool getUniformColor(PixVec& out) override;
    bool isPlane() const override { return true; }
    bool hasPixels() const override { return true; }
    // Takes every tile of a plane of the same kind (sharing blocks).
    void copyPixelsFrom(FBitmap& source) override;
    // Samples (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1) of the tile holding the point.
    void get2x2(IntPoint p, uint16_t out[4]) override;
    void compact() override;
    void pack() override;
    void savePixels(ARCBase& arc, Progress* progress) override;
    void updateChannelList() override;
    FBitmap* createEmpty(int32_t width, int32_t height, uint8_t tag) override;
    FBitmap* convert(FBitmap* context, int32_t model, int32_t bits, bool withOpeque, bool withMask,
                     bool withChildren, bool withEditList) override;
    uint16_t getPixel(IntPoint p) override;
    void getColor(IntPoint p, PixVec& out) override;
    void setPixel(IntPoint p, uint16_t v, bool flag) override;
    void setColor(IntPoint p, const PixVec& colour, bool flag) override;
    void readTile16(PixBlk16& out, IntPoint origin) override;
    void readTile8(PixBlk8& out, IntPoint origin) override;
    void getTiles(TileList& out, IntPoint origin) override;
    void readRectRaw(IntPoint src, IntPoint dst, int32_t w, int32_t h, ValueGrid& grid) override;
    void readRectColor(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                       ValueGridList& grids) override;
    void copyTileFromAt(int32_t tx, int32_t ty, int32_t sx, int32_t sy, FBitmap& source) override;
    void swapTile(int32_t tx, int32_t ty, FBitmap& other) override;
    void writeTile(const PixBlk16& tile, IntPoint origin, bool flag) override;
    void writeTileColor(const TileList& tiles, IntPoint origin, bool flag) override;
    void writeRectRaw(IntPoint src, IntPoint dst, int32_t w, int32_t h, const ValueGrid& grid,
                      bool flag) override;
    void writeRectColor(IntPoint src, IntPoint dst, int32_t w, int32_t h,
                        const ValueGridList& grids, bool flag) override;
    void putRow(IntPoint p, int32_t length, uint16_t* const* rows, bool flag) override;
    void fillRow(IntPoint p, int32_t length, const PixVec& colour, bool flag) override;
    void getRow(IntPoint p, int32_t length, uint16_t* const* rows) override;
    // 0 or 0xFFFF (the latter only under composeMode 1) when the square is known uniform with
    // it; 0 for a square off the plane; 0xFFFE otherwise.
    uint16_t tileValue(IntPoint origin) override;
    int64_t memorySize() const override;
    // A plane of this template class with the same size, tag and samples (blocks shared).
    virtual FBitmapNBit* clone();

    // The value a stored sample or uniform area holds for a written value.
    static uint16_t quantize(uint16_t v);
    // Super-tile of a sample or tile position inside the plane.
    Super& superAt(int32_t x, int32_t y) { return superTiles[(x >> 8) + (y >> 8) * superCols]; }
    Super& superOfTile(int32_t tx, int32_t ty) {
        return superTiles[(tx >> 2) + (ty >> 2) * superCols];
    }
    // The plane's own super-tile table bounds as tile positions.
    int32_t tileCols() const { return superCols * 4; }
    int32_t tileRows() const { return superRows * 4; }

  private:
    void exchangeTable(FBitmapNBit& other);
};

using FBitmapNBit16 = FBitmapNBit<PixBlk16, 16>;
using FBitmapNBit8 = FBitmapNBit<PixBlk8, 8>;
using FBitmapNBit1 = FBitmapNBit<PixBlk1, 1>;

// Compression level of savePixels by the number of super-tiles: 2 up to 3, 1 up to 10, else 0.
int planeCompressionLevel(int32_t superTileCount);

}  // namespace JQ
